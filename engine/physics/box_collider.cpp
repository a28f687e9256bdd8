/*
 * Builds the box's world shape from its fields and the transform's position, rotation and lossy
 * scale.
 */
#include "engine/physics/box_collider.hpp"

#include <cmath>

#include "engine/core/transform.hpp"

namespace engine {

CollisionShape BoxCollider::ComputeWorldShape() const {
    const Transform& t = transform();
    const Vector3 s = t.lossyScale();
    const Quaternion rotation = t.rotation();
    // Size 2 at scale -3 gives half size 3. The centre offset below keeps the sign, so 1 becomes
    // -3.
    const Vector3 half = Vector3::Scale(size, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.5f;
    const Vector3 origin = t.position();
    return CollisionShape::Box(
        center == Vector3::zero() ? origin : origin + rotation * Vector3::Scale(s, center), rotation, half);
}

}  // namespace engine
