#pragma once

#include <memory>

#include "engine/content/reflect.hpp"
#include "engine/inject/installer.hpp"
#include "framework/save/save_system_json.hpp"

namespace Quorvanta::GameName {

// Creates the game's save store on "SaveData" and binds it as ISaveSystem.
class GameInstaller : public engine::MonoInstaller {
    TROWEL_REFLECTED;

public:
    void InstallBindings(engine::DiContainer& container) override;
    Quorvanta::Lite::Utils::ISaveSystem* saveSystem() const { return _saveSystem.get(); }

private:
    std::unique_ptr<Quorvanta::Lite::Utils::SaveSystemJson> _saveSystem;
};

}  // namespace Quorvanta::GameName
