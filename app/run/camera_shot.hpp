#pragma once

#include <optional>
#include <string>

#include "engine/core/ref.hpp"

class CameraManager;

namespace app {

// Plays --shot's camera shot through the scene's camera manager, as the tutorial plays its
// shots, and holds it for the rest of the run; again in each scene that follows.
class CameraShot {
public:
    explicit CameraShot(std::optional<std::string> camera) : _camera(std::move(camera)) {}

    // After a frame has been stepped, so the scene's services are set up.
    void Apply();

private:
    void Play(CameraManager& cameras);

    std::optional<std::string> _camera;
    int _framesSincePlayed = 0;
    engine::Ref<CameraManager> _playedBy;
    int _scene = -1;
};

}  // namespace app
