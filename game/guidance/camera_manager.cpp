/*
 * Switches views by priority: resting cameras sit at 9, the player's at 10 and a running shot at
 * 11. SetActiveCamera finds a camera by name and starts a routine that waits, raises it, holds it
 * and lowers it again. Construct must come first, as lookups search the camera list it collects.
 */
#include "game/guidance/camera_manager.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/progression/game_manager.hpp"

void CameraManager::Construct(GameManager* gameManager) {
    _gameManager = gameManager;
    // Clearing first keeps a repeated Construct from listing cameras twice. Cameras created
    // afterwards are not collected, so GetCamera does not find them by itself.
    cameras.clear();
    for (engine::VirtualCamera* camera : engine::FindObjectsOfType<engine::VirtualCamera>())
        cameras.push_back(camera);
    ResetCamera();
}

void CameraManager::ResetCamera() {
    SetFreezeControls(false);
    for (const auto& camera : cameras)
        if (camera) camera->SetPriority(RestingPriority);
    // The cameras are put to rest before this lookup, so earlier shot priorities are gone even
    // when there is no player camera.
    engine::VirtualCamera* player = GetCamera("Player Camera");
    if (!player) {
        engine::Log::Warning("No virtual camera named Player Camera");
        return;
    }
    player->SetPriority(PlayerPriority);
}

void CameraManager::SetActiveCamera(const std::string& cameraId, float duration, float delay) {
    engine::VirtualCamera* camera = GetCamera(cameraId);
    if (!camera) return;
    StartRoutine(SetCamera(camera, duration, delay));
}

engine::VirtualCamera* CameraManager::GetCamera(const std::string& cameraId) const {
    for (const auto& camera : cameras)
        if (camera && camera->gameObject().name() == cameraId) return camera.get();
    return nullptr;
}

// The camera is taken as a Ref by value, so the suspended routine keeps its own handle and can
// test it after a wait.
engine::Routine CameraManager::SetCamera(engine::Ref<engine::VirtualCamera> camera, float duration,
                                         float delay) {
    co_await engine::WaitForSeconds{delay};
    // A camera destroyed while waiting has nothing to show; freezing the player would only trap them.
    if (!camera) co_return;
    BeginHold(*camera);
    co_await engine::WaitForSeconds{duration};
    EndHold(camera);
}

void CameraManager::BeginHold(engine::VirtualCamera& camera) {
    _holding.push_back(camera);
    SetFreezeControls(true);
    camera.SetPriority(ShotPriority);
}

void CameraManager::EndHold(const engine::Ref<engine::VirtualCamera>& camera) {
    // Erases a single entry, so two overlapping shots on one camera each take out one.
    auto it = std::find_if(
        _holding.begin(), _holding.end(),
        [&](const engine::Ref<engine::VirtualCamera>& held) { return held.raw() == camera.raw(); });
    if (it != _holding.end()) _holding.erase(it);
    // Shots run side by side: the one that ends lowers its own camera and frees the player,
    // even while another shot still holds its view.
    if (camera) camera->SetPriority(RestingPriority);
    SetFreezeControls(false);
}

void CameraManager::SetFreezeControls(bool frozen) {
    if (_gameManager) _gameManager->freezeControls = frozen;
}

TROWEL_COMPONENT(CameraManager, "CameraManager", TROWEL_METHOD(ResetCamera))
