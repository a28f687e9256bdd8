#include "app/run/camera_shot.hpp"

#include <cstdio>

#include "engine/content/scene_manager.hpp"
#include "engine/core/engine.hpp"
#include "game/guidance/camera_manager.hpp"

namespace app {

void CameraShot::Apply() {
    if (!_camera) return;
    ++_framesSincePlayed;
    const int scene = engine::SceneManager::GetActiveScene().buildIndex();
    if (_playedBy && scene == _scene) {
        // Another shot of the same camera (the tutorial's) lowers it when it ends: play again.
        const engine::VirtualCamera* camera = _playedBy->GetCamera(*_camera);
        constexpr int kFramesBetweenTries = 30;
        if (camera && camera->priority < CameraManager::ShotPriority &&
            _framesSincePlayed > kFramesBetweenTries)
            Play(*_playedBy);
        return;
    }
    _scene = scene;
    _playedBy = {};
    CameraManager* cameras = engine::Engine::current().FindObjectOfType<CameraManager>();
    if (!cameras) return;
    _playedBy = *cameras;
    if (!cameras->GetCamera(*_camera)) {
        std::fprintf(stderr, "trowel: scene %d has no camera %s for --shot\n", scene, _camera->c_str());
        return;
    }
    Play(*cameras);
}

void CameraShot::Play(CameraManager& cameras) {
    // Longer than any run: the shot holds until the scene goes.
    constexpr float kHold = 1.0e6f;
    cameras.SetActiveCamera(*_camera, kHold, 0);
    _framesSincePlayed = 0;
}

}  // namespace app
