#pragma once

#include <cstdint>

#include "engine/camera/camera_pose.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class Transform;

// A candidate view. The camera brain shows the enabled virtual camera of highest priority on
// an active object; among equal priorities, the one raised or enabled most recently.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;  // when set, the camera sits at follow + followOffset
    Ref<Transform> lookAt;  // when set, the camera turns to face it
    Vector3 followOffset;   // world space
    float fieldOfView = 60.0f;

    // Raising the priority counts as a new activation; lowering or keeping it does not.
    void SetPriority(int value);

    // The pose this camera would show now.
    CameraPose pose() const;

    // Order of the last raise or enable; larger is more recent.
    int64_t activation() const { return _activation; }

    // Counts a raise made by writing `priority` directly; the brain calls it before choosing.
    void NoteDirectPriorityChange();

    void OnEnable() override;

private:
    void Activate();

    int64_t _activation = 0;
    int _seenPriority = 0;
};

}  // namespace engine
