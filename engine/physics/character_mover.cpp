/*
 * Walks an object over the ground plane in small steps, pushing its capsule out of solid colliders
 * after each one. Update reads the input, limits the direction, calls Move, derives the velocity
 * from what Move achieved, turns the object and finally calls Animate. Move splits the
 * displacement, and ResolveOverlaps corrects each step with sideways pushes, which is what makes
 * the object slide along walls.
 */
#include "engine/physics/character_mover.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {
namespace {

constexpr int kMaxSubsteps = 64;
// Being pushed out of one wall can lead into another, as in a corner, so the overlaps are tested
// again up to this many times.
constexpr int kMaxResolveIterations = 4;
// Contacts whose normal has less horizontal part than this are floors or ceilings.
constexpr float kMinWallNormal = 0.3f;
// Extra clearance so a resolved contact is not found again at the next test.
constexpr float kSkin = 1e-4f;

bool Held(KeyCode a, KeyCode b) {
    return Input::GetKey(a) || Input::GetKey(b);
}

}  // namespace

void CharacterMover::ReadInput() {
    const float x = (Held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) -
                    (Held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
    const float z = (Held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) -
                    (Held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
    // Opposite keys cancel to a zero direction but still count as held, so they stop a walk set by
    // code.
    const bool anyHeld = Held(KeyCode::D, KeyCode::RightArrow) || Held(KeyCode::A, KeyCode::LeftArrow) ||
                         Held(KeyCode::W, KeyCode::UpArrow) || Held(KeyCode::S, KeyCode::DownArrow);
    // Releasing the keys stops the walk; a direction set by code is left alone otherwise.
    if (anyHeld) {
        _moveDirection = {x, 0.0f, z};
        _keyboardSteering = true;
    } else if (_keyboardSteering) {
        _moveDirection = Vector3::zero();
        _keyboardSteering = false;
    }
}

void CharacterMover::Animate(Vector3) {}

void CharacterMover::Update() {
    ReadInput();
    const float dt = Time::deltaTime();
    Vector3 direction{_moveDirection.x, 0.0f, _moveDirection.z};
    // Two keys at once give (1, 0, 1), about 1.41 long; without the cut a diagonal walk would be
    // faster. Shorter directions stay as they are and walk more slowly.
    if (direction.sqrMagnitude() > 1.0f) direction = direction.normalized();
    const Vector3 moved = Move(direction * (std::fmax(speed, 0.0f) * dt));
    // Uses the displacement achieved, so walking straight into a wall gives about zero. A zero dt
    // would divide by zero.
    _velocity = dt > 0.0f ? moved / dt : Vector3::zero();
    // Without a direction there is nothing to look along, so the object keeps its facing.
    if (direction.sqrMagnitude() > 1e-8f) Face(direction, dt);
    Animate(_velocity);
}

Vector3 CharacterMover::Move(Vector3 displacement) {
    Transform& t = transform();
    const Vector3 start = t.position();
    const Vector3 d{displacement.x, 0.0f, displacement.z};
    const float length = d.magnitude();
    if (length <= 0.0f) return Vector3::zero();
    CapsuleCollider* body = GetComponent<CapsuleCollider>();
    if (!body || !body->isActiveAndEnabled()) {
        t.SetPosition(start + d);
        return d;
    }
    // Steps of half a radius keep thin walls from being crossed in one frame.
    const float stepLength = std::fmax(body->worldShape().radius * 0.5f, 0.01f);
    const int steps = std::clamp(static_cast<int>(std::ceil(length / stepLength)), 1, kMaxSubsteps);
    const Vector3 step = d / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        t.SetPosition(t.position() + step);
        ResolveOverlaps(*body);
    }
    Vector3 moved = t.position() - start;
    moved.y = 0.0f;
    return moved;
}

bool CharacterMover::ResolveOverlaps(CapsuleCollider& body) {
    Transform& t = transform();
    PhysicsWorld& world = gameObject().engine().physics();
    std::vector<Collider*> nearby;
    bool movedAny = false;
    for (int iteration = 0; iteration < kMaxResolveIterations; ++iteration) {
        // A copy, because the reference from worldShape holds only until the next call on the same
        // collider, which comes after a push.
        CollisionShape shape = body.worldShape();
        world.Query(shape.bounds, nearby);
        bool moved = false;
        for (Collider* other : nearby) {
            // Colliders below this object in the hierarchy move along with it, so they must not
            // push it.
            if (other->isTrigger || other == &body || other->transform().IsChildOf(t)) continue;
            Vector3 normal;
            float depth = 0.0f;
            if (!ComputePenetration(shape, other->worldShape(), normal, depth)) continue;
            // For normal (0.6, 0.8, 0) and depth 0.3 the flat length is 0.6, so the push is 0.3 /
            // 0.6 = 0.5 along x, plus the skin. Dropping y keeps the object at its height.
            const Vector3 flat{normal.x, 0.0f, normal.z};
            const float flatLength = flat.magnitude();
            if (flatLength < kMinWallNormal) continue;
            // Moving sideways by s closes the gap by s * flatLength along the normal.
            const Vector3 push = flat / flatLength * ((depth + kSkin) / flatLength);
            t.SetPosition(t.position() + push);
            // The remaining colliders are tested from the pushed position; the old shape would add
            // pushes for overlaps that are already gone.
            shape = body.worldShape();
            moved = true;
        }
        if (!moved) break;
        movedAny = true;
    }
    return movedAny;
}

void CharacterMover::Face(Vector3 direction, float dt) {
    Transform& t = transform();
    const Quaternion target = Quaternion::LookRotation(direction.normalized());
    if (turnSpeed <= 0.0f) {
        t.SetRotation(target);
        return;
    }
    const Quaternion current = t.rotation();
    const float angle = Quaternion::Angle(current, target);
    const float maxStep = turnSpeed * dt;
    // At 90 degrees per second and dt 0.1 the step is 9 degrees; 45 degrees away, that is a Slerp
    // fraction of 0.2. The last step lands on the target without overshooting.
    t.SetRotation(angle <= maxStep || angle < 1e-4f ? target
                                                    : Quaternion::Slerp(current, target, maxStep / angle));
}

}  // namespace engine
