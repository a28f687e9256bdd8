#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A box of `size` around `center`, turned and scaled with its transform.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();

    CollisionShape worldShape() const override;
};

}  // namespace engine
