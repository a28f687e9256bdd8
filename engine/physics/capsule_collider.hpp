#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A capsule of total `height` (caps included) along a local axis: 0 = x, 1 = y, 2 = z.
// The height scales with that axis and the radius with the larger of the other two.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    ShapeInputs shapeInputs() const override { return {center, {radius, height, 0}, direction}; }
    CollisionShape ComputeWorldShape() const override;
};

}  // namespace engine
