#pragma once

#include <string>
#include <vector>

#include "engine/camera/virtual_camera.hpp"
#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/flow/routine.hpp"

class GameManager;

// Plays camera shots: raises a named virtual camera above the player's for a while and
// freezes the player's controls while any shot holds.
class CameraManager : public engine::Component {
    TROWEL_REFLECTED;

public:
    static constexpr int RestingPriority = 9;
    static constexpr int PlayerPriority = 10;
    static constexpr int ShotPriority = 11;

    std::vector<engine::Ref<engine::VirtualCamera>> cameras;

    void Construct(GameManager* gameManager);
    void ResetCamera();
    void SetActiveCamera(const std::string& cameraId, float duration, float delay);
    engine::VirtualCamera* GetCamera(const std::string& cameraId) const;

    // Number of shots currently holding their camera.
    int holdingShots() const { return static_cast<int>(_holding.size()); }

private:
    engine::Routine SetCamera(engine::Ref<engine::VirtualCamera> camera, float duration, float delay);
    void BeginHold(engine::VirtualCamera& camera);
    void EndHold(const engine::Ref<engine::VirtualCamera>& camera);
    void SetFreezeControls(bool frozen);

    engine::Ref<GameManager> _gameManager;
    std::vector<engine::Ref<engine::VirtualCamera>> _holding;  // one entry per holding shot
};
