#include "engine/physics/collider.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    gameObject().engine().physics().Register(*this);
}

void Collider::OnDisable() {
    gameObject().engine().physics().Unregister(*this);
}

void Collider::OnDestroy() {
    gameObject().engine().physics().ColliderDestroyed(*this);
}

}  // namespace engine
