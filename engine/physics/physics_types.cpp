/*
 * Tells the component registry how to copy the physics components. Each type is registered under
 * its class name with a function that copies its settings from one instance to another, and the
 * three collider types share one helper for the fields they have in common.
 */
#include "engine/physics/physics_types.hpp"

#include <string>
#include <typeindex>

#include "engine/core/component_registry.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

namespace engine {
namespace {

template <class T>
void RegisterOnce(ComponentRegistry& registry, std::string name, std::function<void(T&, const T&)> copy) {
    // Either match is enough to skip: an earlier registration of the type, or of the name by
    // another type, is left untouched.
    if (registry.Find(std::type_index(typeid(T))) || registry.Find(name)) return;
    // The copies below transfer plain settings and need no mapping from originals to clones, so
    // the CloneMap is dropped here.
    registry.Register<T>(std::move(name),
                         [copy = std::move(copy)](T& to, const T& from, const CloneMap&) { copy(to, from); });
}

// A field added to Collider that clones should keep belongs here, so that all three collider types
// pick it up.
void CopyCollider(Collider& to, const Collider& from) {
    to.isTrigger = from.isTrigger;
    to.center = from.center;
}

}  // namespace

void RegisterPhysicsComponents() {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    RegisterOnce<BoxCollider>(registry, "BoxCollider", [](BoxCollider& to, const BoxCollider& from) {
        CopyCollider(to, from);
        to.size = from.size;
    });
    RegisterOnce<SphereCollider>(registry, "SphereCollider",
                                 [](SphereCollider& to, const SphereCollider& from) {
                                     CopyCollider(to, from);
                                     to.radius = from.radius;
                                 });
    RegisterOnce<CapsuleCollider>(registry, "CapsuleCollider",
                                  [](CapsuleCollider& to, const CapsuleCollider& from) {
                                      CopyCollider(to, from);
                                      to.radius = from.radius;
                                      to.height = from.height;
                                      to.direction = from.direction;
                                  });
    // Just these two settings are carried over; any other state of the body is left as the target
    // has it.
    RegisterOnce<Rigidbody>(registry, "Rigidbody", [](Rigidbody& to, const Rigidbody& from) {
        to.isKinematic = from.isKinematic;
        to.useGravity = from.useGravity;
    });
    RegisterOnce<CharacterMover>(registry, "CharacterMover",
                                 [](CharacterMover& to, const CharacterMover& from) {
                                     to.speed = from.speed;
                                     to.turnSpeed = from.turnSpeed;
                                 });
}

}  // namespace engine
