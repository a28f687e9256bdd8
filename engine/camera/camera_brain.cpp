/*
 * Picks the live virtual camera each frame and turns its pose into the view shown. LateUpdate
 * passes the frame time to UpdateBrain, which asks ChooseLive for the winner, starts a blend or a
 * cut when it changed, and then advances the output pose. That pose is kept between frames, as the
 * next blend starts from it.
 */
#include "engine/camera/camera_brain.hpp"

#include "engine/camera/virtual_camera.hpp"
#include "engine/camera/virtual_camera_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/media/drawables.hpp"

namespace engine {

void CameraBrain::OnEnable() {
    if (Drawables* drawables = Drawables::Current()) drawables->cameraBrains.Add(*this);
}

void CameraBrain::OnDisable() {
    if (Drawables* drawables = Drawables::Current()) drawables->cameraBrains.Remove(*this);
}

void CameraBrain::LateUpdate() {
    UpdateBrain(ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// The highest priority wins, and equal priorities go to the larger activation(): of (10, 3), (10,
// 5) and (5, 9) the second is chosen. A full tie keeps the earlier camera in the registry. Returns
// null when none is enabled.
VirtualCamera* CameraBrain::ChooseLive() const {
    VirtualCamera* best = nullptr;
    for (const auto& ref : gameObject().engine().GetSubsystem<VirtualCameraRegistry>().cameras()) {
        VirtualCamera* camera = ref.get();
        if (!camera) continue;
        camera->NoteDirectPriorityChange();
        if (!camera->isActiveAndEnabled()) continue;
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->activation() > best->activation()))
            best = camera;
    }
    return best;
}

void CameraBrain::UpdateBrain(float dt) {
    VirtualCamera* next = ChooseLive();
    VirtualCamera* previous = _live.get();
    if (next != previous) {
        // A blend leaves the view shown so far, even when its camera is gone; only the very
        // first camera cuts in. Mid-blend the view being left is the blend itself, frozen where
        // it is; otherwise the outgoing camera is followed while it lives.
        if (next && _hasOutput && !defaultBlend.isCut()) {
            _from = _blending || !previous ? Ref<VirtualCamera>() : Ref<VirtualCamera>(previous);
            _fromPose = _output;
            _elapsed = 0.0f;
            _duration = defaultBlend.time;
            _weight = 0.0f;
            _blending = true;
        } else {
            _from = {};
            _blending = false;
        }
        _live = next;
        // Raised once the blend state is set, so handlers see the new camera, though outputPose()
        // is still the old view.
        cameraActivated.Raise(next, previous);
    }

    VirtualCamera* live = _live.get();
    // The last output stays, so a camera appearing later blends from it.
    if (!live) {
        _blending = false;
        return;
    }
    const CameraPose target = live->pose();
    if (_blending) {
        if (dt > 0.0f) _elapsed += dt;
        // Once the outgoing camera is gone, its last pose is kept.
        if (VirtualCamera* from = _from.get()) _fromPose = from->pose();
        // _duration is above zero here, because isCut() turns other times into cuts. With 0.5 s of
        // a 2 s ease in-out elapsed, t is 0.25 and the weight about 0.16.
        const float t = _elapsed / _duration;
        if (t >= 1.0f) {
            _blending = false;
            _output = target;
        } else {
            _weight = defaultBlend.Evaluate(t);
            _output = CameraPose::Lerp(_fromPose, target, _weight);
        }
    } else {
        _output = target;
    }
    _hasOutput = true;
    if (driveTransform) {
        Transform& own = transform();
        own.SetPosition(_output.position);
        own.SetRotation(_output.rotation);
    }
}

}  // namespace engine
