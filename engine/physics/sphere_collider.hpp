#pragma once

#include "engine/physics/collider.hpp"

namespace engine {

// A sphere around `center`; a non-uniform scale grows it by its largest axis.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    CollisionShape worldShape() const override;
};

}  // namespace engine
