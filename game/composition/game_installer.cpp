#include "game/composition/game_installer.hpp"

#include "game/composition/debug_options.hpp"

namespace Quorvanta::GameName {
namespace {

// One shared validity callback: the game plays on whatever the check says.
const Quorvanta::Lite::Utils::SaveSystemJson::SaveDataValidCallback& ValidityCallback() {
    static const Quorvanta::Lite::Utils::SaveSystemJson::SaveDataValidCallback callback = [](bool) {};
    return callback;
}

}  // namespace

void GameInstaller::InstallBindings(engine::DiContainer& container) {
    _saveSystem = std::make_unique<Quorvanta::Lite::Utils::SaveSystemJson>("SaveData", true, 1.0f, true,
                                                                           ValidityCallback());
    // The game's forced writes come in bursts (a pile's yield, an action, a tween's end in one
    // frame); each frame lands them as one write instead of one per request.
    _saveSystem->SetHoldWritesUntilFrameEnd(true);
    container.BindInstance<Quorvanta::Lite::Utils::ISaveSystem>(*_saveSystem);
    DebugOptions::AddFrameworkLiteDependencies(*_saveSystem, *this);
}

std::vector<std::type_index> GameInstaller::BoundServices() const {
    return {typeid(Quorvanta::Lite::Utils::ISaveSystem)};
}

void GameInstaller::OnDestroy() {
    if (_saveSystem) DebugOptions::RemoveFrameworkLiteDependencies(*_saveSystem);
}

TROWEL_COMPONENT(GameInstaller, "Quorvanta.GameName.GameInstaller")

}  // namespace Quorvanta::GameName
