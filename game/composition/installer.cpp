/*
 * Puts the scene's service references into the container and checks that they are set.
 * InstallBindings, BoundServices, CheckData and the reflected field list each name the same nine
 * fields or their types. A new service has to be added to all four, or it would be bound without
 * being announced, checked or reflected.
 */
#include "game/composition/installer.hpp"

#include "game/guidance/camera_manager.hpp"
#include "game/guidance/gps.hpp"
#include "game/guidance/tutorial_controller.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/ui/ui_manager.hpp"

void Installer::InstallBindings(engine::DiContainer& container) {
    container.BindInstance(gps);
    container.BindInstance(itemDatabase);
    container.BindInstance(gameManager);
    container.BindInstance(levelManager);
    container.BindInstance(statManager);
    container.BindInstance(statDatabase);
    container.BindInstance(uiManager);
    container.BindInstance(tutorialController);
    container.BindInstance(cameraManager);
}

// The order differs from InstallBindings; what has to match is the set of types. typeid needs
// complete types, hence the includes above for classes the header only declares.
std::vector<std::type_index> Installer::BoundServices() const {
    return {typeid(GPS),          typeid(Quorvanta::GameName::ItemDatabase),
            typeid(GameManager),  typeid(LevelManager),
            typeid(StatManager),  typeid(Quorvanta::GameName::StatDatabase),
            typeid(UIManager),    typeid(TutorialController),
            typeid(CameraManager)};
}

void Installer::CheckData(engine::DataFaults& faults) const {
    // Records a fault and carries on, so one pass reports all unset fields together.
    auto need = [&](bool set, const char* field) {
        if (!set) faults.push_back({field, "is not set"});
    };
    need(bool(gps), "gps");
    need(bool(itemDatabase), "itemDatabase");
    need(bool(gameManager), "gameManager");
    need(bool(levelManager), "levelManager");
    need(bool(statManager), "statManager");
    need(bool(statDatabase), "statDatabase");
    need(bool(uiManager), "uiManager");
    need(bool(tutorialController), "tutorialController");
    need(bool(cameraManager), "cameraManager");
}

TROWEL_COMPONENT(Installer, "Installer", TROWEL_FIELD(gps), TROWEL_FIELD(gameManager),
                 TROWEL_FIELD(levelManager), TROWEL_FIELD(itemDatabase), TROWEL_FIELD(statManager),
                 TROWEL_FIELD(statDatabase), TROWEL_FIELD(uiManager), TROWEL_FIELD(tutorialController),
                 TROWEL_FIELD(cameraManager))
