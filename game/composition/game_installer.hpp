#pragma once

#include <memory>

#include "engine/content/reflect.hpp"
#include "engine/inject/installer.hpp"
#include "framework/save/save_system_json.hpp"

namespace Quorvanta::GameName {

// Creates the game's save store on "SaveData", binds it as ISaveSystem and hands it to the
// debug options for as long as this installer (and so the store) lives.
class GameInstaller : public engine::MonoInstaller {
    TROWEL_REFLECTED;

public:
    void InstallBindings(engine::DiContainer& container) override;
    std::vector<std::type_index> BoundServices() const override;
    void OnDestroy() override;
    Quorvanta::Lite::Utils::ISaveSystem* saveSystem() const { return _saveSystem.get(); }

private:
    std::unique_ptr<Quorvanta::Lite::Utils::SaveSystemJson> _saveSystem;
};

}  // namespace Quorvanta::GameName
