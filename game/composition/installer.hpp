#pragma once

#include "engine/content/data_fault.hpp"
#include "engine/content/reflect.hpp"
#include "engine/inject/installer.hpp"
#include "game/data/item_database.hpp"
#include "game/data/stat_database.hpp"

class CameraManager;
class GameManager;
class GPS;
class LevelManager;
class StatManager;
class TutorialController;
class UIManager;

// Binds the scene's single service instances, each under its own type.
class Installer : public engine::MonoInstaller {
    TROWEL_REFLECTED;

public:
    engine::Ref<GPS> gps;
    engine::Ref<GameManager> gameManager;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<Quorvanta::GameName::ItemDatabase> itemDatabase;
    engine::Ref<StatManager> statManager;
    engine::Ref<Quorvanta::GameName::StatDatabase> statDatabase;
    engine::Ref<UIManager> uiManager;
    engine::Ref<TutorialController> tutorialController;
    engine::Ref<CameraManager> cameraManager;

    void InstallBindings(engine::DiContainer& container) override;
    std::vector<std::type_index> BoundServices() const override;
    // Every field is a binding, so an unset one leaves its service without an instance.
    void CheckData(engine::DataFaults& faults) const override;
};
