/*
 * Passes a body's lifecycle changes on to its engine's physics world.
 */
#include "engine/physics/rigidbody.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

void Rigidbody::BodiesChanged() {
    gameObject().engine().physics().BodiesChanged();
}

}  // namespace engine
