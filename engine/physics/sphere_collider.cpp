/*
 * Builds the world sphere from the object's transform, turning and scaling the centre offset with
 * it.
 */
#include "engine/physics/sphere_collider.hpp"

#include <cmath>

#include "engine/core/transform.hpp"

namespace engine {

CollisionShape SphereCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    // Absolute values keep the radius positive under mirroring: scale (1, -3, 2) turns radius 0.5
    // into 1.5.
    const float scale = std::fmax(std::fabs(s.x), std::fmax(std::fabs(s.y), std::fabs(s.z)));
    const Vector3 origin = t.position();
    return CollisionShape::Sphere(
        center == Vector3::zero() ? origin : origin + t.rotation() * Vector3::Scale(s, center),
        radius * scale);
}

}  // namespace engine
