/*
 * Applies worldOrientation once at start; a later change to the field takes effect only when Set
 * runs again.
 */
#include "game/ui/set_orientation.hpp"

#include "engine/core/transform.hpp"
#include "engine/math/quaternion.hpp"

void SetOrientation::Start() {
    Set();
}

void SetOrientation::Set() {
    transform().SetRotation(engine::Quaternion::EulerRadians(worldOrientation));
}

TROWEL_COMPONENT(SetOrientation, "SetOrientation", TROWEL_FIELD(worldOrientation), TROWEL_METHOD(Set))
