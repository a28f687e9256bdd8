/*
 * Keeps the physics world informed as a collider is enabled, disabled and destroyed, and refills
 * the shape cache that worldShape checks.
 */
#include "engine/physics/collider.hpp"

#include "engine/core/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return GetComponentInParent<Rigidbody>();
}

void Collider::DeriveWorldShape(std::uint64_t version, const ShapeInputs& inputs) const {
    // The version and inputs are stored with the shape so worldShape can compare them later. The
    // stamp leaves 0 here, which there means never derived.
    _shape = ComputeWorldShape();
    _shapeVersion = version;
    _shapeInputs = inputs;
    ++_shapeStamp;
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
