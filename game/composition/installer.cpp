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

TROWEL_COMPONENT(Installer, "Installer", TROWEL_FIELD(gps), TROWEL_FIELD(gameManager),
                 TROWEL_FIELD(levelManager), TROWEL_FIELD(itemDatabase), TROWEL_FIELD(statManager),
                 TROWEL_FIELD(statDatabase), TROWEL_FIELD(uiManager), TROWEL_FIELD(tutorialController),
                 TROWEL_FIELD(cameraManager))
