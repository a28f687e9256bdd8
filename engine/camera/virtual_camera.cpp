/*
 * Works out the pose a virtual camera would show and keeps the activation number that breaks ties
 * between equal priorities. Numbers come from the shared registry's counter, so they compare
 * across cameras.
 */
#include "engine/camera/virtual_camera.hpp"

#include "engine/camera/virtual_camera_registry.hpp"
#include "engine/core/transform.hpp"

namespace engine {

void VirtualCamera::Activate() {
    _activation = gameObject().engine().GetSubsystem<VirtualCameraRegistry>().NextActivation();
}

void VirtualCamera::SetPriority(int value) {
    const bool raised = value > priority;
    priority = value;
    // Recorded here so that NoteDirectPriorityChange does not count the same raise again.
    _seenPriority = value;
    if (raised) Activate();
}

void VirtualCamera::NoteDirectPriorityChange() {
    // Compares only with the last value seen: 10 to 5 and back to 10 between two calls goes
    // unnoticed.
    if (priority == _seenPriority) return;
    const bool raised = priority > _seenPriority;
    _seenPriority = priority;
    if (raised) Activate();
}

void VirtualCamera::OnEnable() {
    _seenPriority = priority;
    gameObject().engine().GetSubsystem<VirtualCameraRegistry>().Add(*this);
    Activate();
}

CameraPose VirtualCamera::pose() const {
    const Transform& own = transform();
    CameraPose p;
    p.position = follow ? follow->position() + followOffset : own.position();
    p.rotation = own.rotation();
    if (lookAt) {
        // Measured from the followed position, not the object's own.
        const Vector3 direction = lookAt->position() - p.position;
        if (direction.sqrMagnitude() > 1e-10f) p.rotation = Quaternion::LookRotation(direction);
    }
    p.fieldOfView = fieldOfView;
    return p;
}

}  // namespace engine
