#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/vector3.hpp"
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
    // The shape in world space, following position, rotation and lossy scale. Derived again
    // only when the transform (or an ancestor) or the shape's own fields changed since the last
    // call; the reference holds until the next call on this collider.
    const CollisionShape& worldShape() const;

    // Whether the physics world currently tests this collider.
    bool isRegistered() const { return _slot >= 0; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    // The fields a shape is made from besides the transform; a change in any of them makes
    // the shape be derived again.
    struct ShapeInputs {
        Vector3 center, extent;
        int direction = 0;
        bool operator==(const ShapeInputs&) const = default;
    };
    virtual ShapeInputs shapeInputs() const = 0;
    virtual CollisionShape ComputeWorldShape() const = 0;

private:
    friend class PhysicsWorld;
    void DeriveWorldShape(std::uint64_t version, const ShapeInputs& inputs) const;

    mutable const Transform* _transform = nullptr;  // this object's, fixed for life
    mutable CollisionShape _shape;
    mutable ShapeInputs _shapeInputs;
    mutable std::uint64_t _shapeVersion = 0;  // the transform's version the shape was made at
    mutable std::uint64_t _shapeStamp = 0;    // counts derivations, for the world to notice them
    int _slot = -1;
    unsigned long long _sequence = 0;
    int _contacts = 0;  // contacts of the world that name this collider
};

// Inline: the world asks every collider each refresh, and most have not moved.
inline const CollisionShape& Collider::worldShape() const {
    if (!_transform) _transform = &transform();
    const std::uint64_t version = _transform->version();
    const ShapeInputs inputs = shapeInputs();
    if (_shapeStamp == 0 || version != _shapeVersion || !(inputs == _shapeInputs))
        DeriveWorldShape(version, inputs);
    return _shape;
}

}  // namespace engine
