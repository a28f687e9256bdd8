#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class CapsuleCollider;

// Walks its object over the ground plane. Each frame it reads its input, walks along the move
// direction at `speed` (a direction longer than 1 is cut to 1, its y is ignored), turns to face
// that direction, and then calls Animate with the velocity it achieved.
//
// Solid (non-trigger) colliders stop it, with the object's CapsuleCollider as its body; it
// slides along what it runs into. Contacts whose push would be mostly vertical (floors,
// ceilings) are ignored. Without an enabled capsule it walks through everything.
class CharacterMover : public Component {
public:
    float speed = 5.0f;      // metres per second at a full-length direction
    float turnSpeed = 0.0f;  // degrees per second; 0 or less turns at once

    // The direction to walk in, kept until changed.
    void SetMoveDirection(Vector3 direction) { _moveDirection = direction; }
    Vector3 moveDirection() const { return _moveDirection; }
    // What the last frame's walk achieved, blocking included, in metres per second.
    Vector3 velocity() const { return _velocity; }

    // Moves by `displacement` on the ground plane now, blocked and slid by solid colliders.
    // Returns the displacement achieved.
    Vector3 Move(Vector3 displacement);

    void Update() override;
    void OnDisable() override { _velocity = Vector3::zero(); }

    // Per-frame input reading: arrow keys or WASD steer while held. Override with an empty
    // one when another source sets the move direction.
    virtual void ReadInput();
    // Per-frame animate hook, after the walk, with the velocity achieved.
    virtual void Animate(Vector3 velocity);

private:
    void Face(Vector3 direction, float dt);
    // Pushes the capsule out of solid colliders; true if it moved.
    bool ResolveOverlaps(CapsuleCollider& body);

    Vector3 _moveDirection;
    Vector3 _velocity;
    bool _keyboardSteering = false;
};

}  // namespace engine
