#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A sphere around `center`; a non-uniform scale grows it by its largest axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    ShapeInputs shapeInputs() const override { return {center, {radius, 0, 0}, 0}; }
    CollisionShape ComputeWorldShape() const override;
};

}  // namespace engine
