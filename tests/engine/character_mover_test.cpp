/*
 * Checks how a CharacterMover turns a direction into movement, facing and reported velocity, and
 * how colliders hold it back. The fixture builds a player with a capsule and a mover that code
 * alone steers; a test sets a direction, steps the engine and reads the transform. The direction
 * stays set until it is replaced, so one call can drive many frames. The last test uses a plain
 * CharacterMover to cover the keyboard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_mover.hpp"

using namespace engine;

namespace {

// Steered only through SetMoveDirection, like a joystick-driven player; records the hook.
class StickMover : public CharacterMover {
public:
    std::vector<Vector3> animated;
    // Left empty so that the base class's key reading cannot overwrite the direction a test has
    // set.
    void ReadInput() override {}
    void Animate(Vector3 velocity) override { animated.push_back(velocity); }
};

class TriggerCount : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct Mover : ::testing::Test {
    // The body of the constructor runs after all members are initialised, so the engine exists
    // here although it is declared further down.
    Mover() {
        GameObject& go = GameObject::Create("player");
        capsule = &go.AddComponent<CapsuleCollider>();
        capsule->center = {0, 1, 0};  // feet at the origin
        mover = &go.AddComponent<StickMover>();
        mover->speed = 4;
    }
    Transform& body() { return mover->transform(); }

    // The position is the centre of the box: at x = 3 with width 1 the near face stands at 2.5.
    // Objects are created in the running engine, so the fixture must be alive.
    static BoxCollider& Wall(Vector3 at, Vector3 size, bool trigger = false) {
        GameObject& go = GameObject::Create("wall");
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return box;
    }

    Engine engine;
    // Points to a component owned by its object; it dangles once a test destroys the capsule.
    CapsuleCollider* capsule;
    StickMover* mover;
};

TEST_F(Mover, WalksSpeedTimesDeltaAlongTheGroundPlane) {
    struct Case {
        Vector3 direction;
        Vector3 expectedStep;  // after one 0.5 s frame at speed 4
    };
    // A full step is 4 * 0.5 = 2. {3, 0, 4} has length 5 and becomes {0.6, 0, 0.8}, a step of
    // {1.2, 0, 1.6}. In the last case, cutting the length with y still in place would shrink z to
    // about -0.036 instead of keeping -0.25.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {2, 0, 0}},          {{0.5f, 0, 0}, {1, 0, 0}},  // half deflection, half speed
        {{3, 0, 4}, {1.2f, 0, 1.6f}},                                // cut to unit length
        {{0, 5, 0}, {0, 0, 0}},                                      // y is ignored
        {{0, 7, -0.25f}, {0, 0, -0.5f}},                             // y ignored before the length is cut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        // Back to the origin, so that the position after the frame equals the step taken.
        body().SetPosition({0, 0, 0});
        mover->SetMoveDirection(c.direction);
        engine.Step(0.5f);
        ExpectNear(body().position(), c.expectedStep);
        ExpectNear(mover->velocity(), c.expectedStep * 2.0f);
        ExpectNear(mover->animated.back(), mover->velocity());
    }
}

TEST_F(Mover, FacesTheWalkAndKeepsFacingWhenStopped) {
    mover->SetMoveDirection({0, 0, -1});
    engine.Step(0.1f);
    ExpectNear(body().forward(), {0, 0, -1});
    mover->SetMoveDirection({1, 0, 1});
    engine.Step(0.1f);
    ExpectNear(body().forward(), Vector3{1, 0, 1}.normalized());
    // A zero direction has no heading to face, so the last one must be kept while the velocity
    // drops to zero.
    mover->SetMoveDirection({0, 0, 0});
    engine.Step(0.1f);
    ExpectNear(body().forward(), Vector3{1, 0, 1}.normalized());
    ExpectNear(mover->velocity(), {0, 0, 0});
}

TEST_F(Mover, TurnSpeedLimitsTheTurnPerSecond) {
    mover->turnSpeed = 90;
    mover->SetMoveDirection({1, 0, 0});  // a quarter turn from forward
    engine.Step(0.5f);
    const Vector3 f = body().forward();
    // Forward is +z and the turn goes towards +x, so atan2(x, z) is the angle turned: 90 degrees
    // per second for 0.5 s makes 45.
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180.0f / 3.14159265f, 45.0f, 0.1f);
    engine.Step(0.5f);
    ExpectNear(body().forward(), {1, 0, 0});
}

TEST_F(Mover, StopsAtAWallAndSlidesAlongIt) {
    Wall({3, 1, 0}, {1, 2, 20});  // face at x = 2.5
    mover->speed = 10;
    mover->SetMoveDirection({1, 0, 0});
    // Unblocked, this frame would cover 10 units. The capsule stops one radius, 0.5, short of the
    // face at 2.5.
    engine.Step(1.0f);
    EXPECT_NEAR(body().position().x, 2.0f, 2e-3f);
    EXPECT_NEAR(body().position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(body().position().y, 0.0f, 1e-6f);
    // Needs a second frame: the first one still travelled 2 units. The velocity reports the
    // movement achieved, not the one asked for.
    engine.Step(0.1f);
    EXPECT_NEAR(mover->velocity().x, 0.0f, 0.05f);

    mover->SetMoveDirection({1, 0, 1});
    engine.Step(0.5f);
    EXPECT_LE(body().position().x, 2.0f + 2e-3f);
    // Only the part along the wall remains: 5 units times sqrt(0.5), about 3.54. The wall reaches
    // to z = 10, so the slide does not run off its end.
    EXPECT_NEAR(body().position().z, 10 * 0.5f * std::sqrt(0.5f), 0.05f);
    ExpectNear(body().forward(), Vector3{1, 0, 1}.normalized());  // faces the stick, not the slide
}

TEST_F(Mover, ATurnedWallDeflectsTheWalkWithoutLettingItIn) {
    BoxCollider& wall = Wall({3, 1, 0}, {1, 2, 20});
    wall.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    mover->SetMoveDirection({1, 0, 0});
    for (int i = 0; i < 10; ++i) {
        engine.Step(0.1f);
        Vector3 normal;
        float depth = 0;
        // Tested after each frame, because a capsule that sank in midway and was pushed out later
        // would pass a check at the end. Depth is meaningful only when the call reports an
        // overlap.
        if (ComputePenetration(capsule->worldShape(), wall.worldShape(), normal, depth)) {
            EXPECT_LT(depth, 1e-3f);
        }
    }
    // The capsule meets the slanted face after about 1.59 of its 4 units; the remaining 2.41,
    // projected on the face, add about 1.2 to z.
    EXPECT_GT(body().position().z, 0.5f);  // slid along the slant
    EXPECT_GT(body().position().x, 1.0f);
}

TEST_F(Mover, ThinWallsHoldEvenAtHighSpeed) {
    Wall({3, 1, 0}, {0.1f, 2, 4});
    mover->speed = 200;
    mover->SetMoveDirection({1, 0, 0});
    // One step of 20 units against a wall 0.1 thick: the end point lies far beyond it, so testing
    // for overlap there would find nothing. The path itself has to be checked.
    engine.Step(0.1f);
    EXPECT_LT(body().position().x, 3.0f);
}

TEST_F(Mover, TriggersDisabledCollidersAndFloorsDoNotBlock) {
    BoxCollider& zone = Wall({3, 1, 0}, {1, 2, 4}, true);
    auto& count = mover->gameObject().AddComponent<TriggerCount>();
    Wall({6, 1, 0}, {1, 2, 4}).SetEnabled(false);
    // The top is at -0.4 + 0.5 = 0.1, so the capsule overlaps the ground during the whole walk and
    // must be neither stopped nor lifted by it.
    Wall({0, -0.4f, 0}, {40, 1, 40});  // the ground, a little above the capsule's lowest point
    mover->SetMoveDirection({1, 0, 0});
    for (int i = 0; i < 10; ++i) engine.Step(0.25f);
    ExpectNear(body().position(), {10, 0, 0});
    EXPECT_EQ(count.enters, 1);
    EXPECT_TRUE(zone.isTrigger);
}

TEST_F(Mover, WithoutACapsuleNothingBlocks) {
    Wall({3, 1, 0}, {1, 2, 4});
    // Removed at once rather than at the end of a frame, so the very next step already moves
    // without a shape.
    DestroyImmediate(*capsule);
    mover->SetMoveDirection({1, 0, 0});
    engine.Step(1.0f);
    ExpectNear(body().position(), {4, 0, 0});
}

TEST_F(Mover, KeyboardSteersByDefaultAndReleaseStops) {
    GameObject& go = GameObject::Create("keyboard");
    auto& keys = go.AddComponent<CharacterMover>();
    keys.speed = 1;
    Input::PressKey(KeyCode::W);
    Input::PressKey(KeyCode::D);
    engine.Step(1.0f);
    ExpectNear(go.transform().position(), Vector3{1, 0, 1}.normalized());
    Input::ReleaseKey(KeyCode::W);
    Input::ReleaseKey(KeyCode::D);
    engine.Step(1.0f);
    // Letting go of the keys writes a zero direction once. Later frames without keys leave the
    // direction alone, which is what lets the call below take effect.
    ExpectNear(keys.velocity(), {0, 0, 0});
    keys.SetMoveDirection({0, 0, -1});  // code steering is kept while no key is held
    engine.Step(1.0f);
    ExpectNear(keys.velocity(), {0, 0, -1});
}

}  // namespace
