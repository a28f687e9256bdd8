#pragma once

#include <vector>

#include "engine/math/vector3.hpp"

namespace engine {

class Collider;

// Scene queries on the current engine's physics world, like the engines' static Physics class.
class Physics {
public:
    // Colliders overlapping the sphere, in registration order.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, bool includeTriggers = true);
};

}  // namespace engine
