#pragma once

#include "engine/math/quaternion.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/bounds.hpp"

namespace engine {

// A collider's shape placed in the world, in one of two forms: an oriented box, or every
// point within `radius` of the segment p0-p1 (a sphere when the ends coincide, else a capsule).
struct CollisionShape {
    enum class Kind { Box, Round };

    Kind kind = Kind::Round;
    // Box: centre, unit axes and half size along each axis.
    Vector3 center;
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 halfExtents;
    // Round: the core segment and the radius around it.
    Vector3 p0, p1;
    float radius = 0.0f;
    // World AABB of the whole shape.
    Bounds bounds;

    static CollisionShape Box(Vector3 center, Quaternion rotation, Vector3 halfExtents);
    static CollisionShape Sphere(Vector3 center, float radius);
    static CollisionShape Capsule(Vector3 p0, Vector3 p1, float radius);

    // Point in the box's own frame (box shapes only).
    Vector3 ToBoxLocal(Vector3 world) const;
};

// True when the shapes share interior points (touching round shapes do not count).
bool Overlaps(const CollisionShape& a, const CollisionShape& b);

// For a round `a` overlapping `b`: the unit direction and distance that move `a` out of `b`.
// Returns false when they do not overlap.
bool ComputePenetration(const CollisionShape& a, const CollisionShape& b, Vector3& direction,
                        float& distance);

// Closest points between segments p0-p1 and q0-q1.
void ClosestPointsOnSegments(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ);

}  // namespace engine
