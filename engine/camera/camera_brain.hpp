#pragma once

#include "engine/camera/camera_blend.hpp"
#include "engine/camera/camera_pose.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/flow/event.hpp"

namespace engine {

class VirtualCamera;

// Sits on the main camera object and decides, after every other update of the frame, which
// virtual camera is live. When the live camera changes it blends from the view shown so far
// to the new camera over `defaultBlend`; the result is `outputPose()`, also written to this
// object's transform, which the front end renders from.
class CameraBrain : public Component {
public:
    CameraBlendDefinition defaultBlend;  // ease in-out over 2 s
    bool ignoreTimeScale = false;        // blends run on game time unless set
    bool driveTransform = true;

    // Raised when the live camera changes, with the new one and the previous one (either null).
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    VirtualCamera* activeCamera() const { return _live.get(); }
    bool isBlending() const { return _blending; }
    // Weight of the live camera in the running blend, 1 when none runs.
    float blendWeight() const { return _blending ? _weight : 1.0f; }
    const CameraPose& outputPose() const { return _output; }
    // False until a virtual camera has been live once.
    bool hasOutput() const { return _hasOutput; }

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    // Chooses the live camera and advances the blend by dt seconds.
    void UpdateBrain(float dt);

private:
    VirtualCamera* ChooseLive() const;

    Ref<VirtualCamera> _live;
    Ref<VirtualCamera> _from;  // the camera a blend started from, while it is followed live
    CameraPose _fromPose;
    CameraPose _output;
    float _elapsed = 0.0f;
    float _duration = 0.0f;
    float _weight = 1.0f;
    bool _blending = false;
    bool _hasOutput = false;
};

}  // namespace engine
