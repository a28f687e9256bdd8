/*
 * Forwards the static sphere query to the physics world of the current engine, which does the
 * work.
 */
#include "engine/physics/physics.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, bool includeTriggers) {
    return Engine::current().physics().OverlapSphere(center, radius, includeTriggers);
}

}  // namespace engine
