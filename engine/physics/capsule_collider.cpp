/*
 * Builds the world capsule as a segment between the cap centres plus a radius.
 */
#include "engine/physics/capsule_collider.hpp"

#include <cmath>

#include "engine/core/transform.hpp"

namespace engine {

CollisionShape CapsuleCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    const float scales[3] = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    // A direction outside 0 to 2 falls back to y.
    const int axis = direction < 0 || direction > 2 ? 1 : direction;
    const Vector3 localAxis = axis == 0 ? Vector3::right() : (axis == 1 ? Vector3::up() : Vector3::forward());
    const float radial = std::fmax(scales[(axis + 1) % 3], scales[(axis + 2) % 3]);
    const float worldRadius = radius * radial;
    // Height 2 and radius 0.5 at scale 1 put the cap centres 0.5 from the middle. A height below
    // the diameter is raised to it, leaving a sphere.
    const float halfHeight = std::fmax(height * scales[axis] * 0.5f, worldRadius);
    const Quaternion rotation = t.rotation();
    const Vector3 c = t.position() + rotation * Vector3::Scale(s, center);
    const Vector3 along = rotation * localAxis * (halfHeight - worldRadius);
    return CollisionShape::Capsule(c - along, c + along, worldRadius);
}

}  // namespace engine
