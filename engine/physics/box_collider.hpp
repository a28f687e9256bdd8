#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A box of `size` around `center`, turned and scaled with its transform.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();

protected:
    ShapeInputs shapeInputs() const override { return {center, size, 0}; }
    CollisionShape ComputeWorldShape() const override;
};

}  // namespace engine
