#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"
#include "engine/math/bounds.hpp"
#include "engine/physics/collision_shape.hpp"

namespace engine {

class Rigidbody;

// A shape on an object that the physics world tests for overlaps. It takes part while it is
// enabled on an object active in the hierarchy of a live scene; objects of template scenes
// never wake and so never collide.
//
// The lifecycle hooks are final: they keep the world's registration in step with the
// collider's state.
class Collider : public Component {
public:
    // Overlaps report trigger enter/exit instead of blocking movement.
    bool isTrigger = false;
    // Offset of the shape from the object's origin, in the object's local space.
    Vector3 center;

    // The Rigidbody on this object or the nearest active ancestor, or null.
    Rigidbody* attachedRigidbody() const;
    // World-space AABB of the shape as the transform places it now.
    Bounds bounds() const { return worldShape().bounds; }
    // The shape in world space, following position, rotation and lossy scale.
    virtual CollisionShape worldShape() const = 0;

    // Whether the physics world currently tests this collider.
    bool isRegistered() const { return _slot >= 0; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

private:
    friend class PhysicsWorld;
    int _slot = -1;
    unsigned long long _sequence = 0;
    int _contacts = 0;  // contacts of the world that name this collider
};

}  // namespace engine
