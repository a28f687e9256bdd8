/*
 * Checks that a LookAtConstraint turns its object towards the weighted average of its source
 * transforms. The fixture puts one on an arrow object; the tests edit the source list by index,
 * step the engine so that the constraint acts, and compare the arrow's world forward direction.
 * Sources refer to transforms of other objects, which may be destroyed while still listed.
 */
#include <gtest/gtest.h>

#include "engine/camera/look_at_constraint.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct LookAtTest : ::testing::Test {
    Engine engine;
    GameObject& arrow = GameObject::Create("compassGraphics");
    LookAtConstraint& constraint = arrow.AddComponent<LookAtConstraint>();

    // Each call creates a new object, even for a name already used, and the engine keeps it until
    // it is destroyed.
    Transform& Marker(const char* name, Vector3 position) {
        Transform& t = GameObject::Create(name).transform();
        t.SetPosition(position);
        return t;
    }
};

TEST_F(LookAtTest, SourcesAreAddedAndRemovedByIndex) {
    Transform& a = Marker("museum", {1, 0, 0});
    Transform& b = Marker("exit", {2, 0, 0});
    Transform& c = Marker("shop", {3, 0, 0});
    EXPECT_EQ(constraint.sourceCount(), 0);
    EXPECT_EQ(constraint.AddSource({&a, 1}), 0);
    EXPECT_EQ(constraint.AddSource({&b, 0.5f}), 1);
    EXPECT_EQ(constraint.AddSource({&c, 1}), 2);
    // Removing the middle entry closes the gap, so c moves from index 2 to 1. Indices returned by
    // AddSource are therefore valid only until an earlier source is removed.
    constraint.RemoveSource(1);
    ASSERT_EQ(constraint.sourceCount(), 2);
    EXPECT_EQ(constraint.GetSource(0).sourceTransform, &a);
    EXPECT_EQ(constraint.GetSource(1).sourceTransform, &c);

    // Starts capturing after the valid calls, so the two lines counted belong to the two bad
    // removals. With two sources left, index 2 is the first one past the end.
    LogCapture log;
    constraint.RemoveSource(2);
    constraint.RemoveSource(-1);
    EXPECT_EQ(constraint.sourceCount(), 2);
    EXPECT_EQ(log.lines().size(), 2u);
    // An index out of range yields a source whose transform is unset, so callers can test the
    // result instead of catching an error.
    EXPECT_FALSE(constraint.GetSource(7).sourceTransform);

    // Clearing the way the compass does, then one source again.
    while (constraint.sourceCount() > 0) constraint.RemoveSource(0);
    EXPECT_EQ(constraint.AddSource({&b, 1}), 0);
    EXPECT_EQ(constraint.sourceCount(), 1);
}

TEST_F(LookAtTest, TurnsToFaceTheWeightedAverageOfItsSources) {
    arrow.transform().SetPosition({0, 0, 0});
    // The aim is the sum of position times weight over the sum of weights: "weighted" gives {10,
    // 0, 30} / 4 = {2.5, 0, 7.5}. In "behind" the weight of -1 counts as nothing; if it were
    // summed, the aim would be {-5, 0, -8}.
    struct Case {
        const char* label;
        Vector3 a;
        float wa;
        Vector3 b;
        float wb;
        Vector3 forward;
    } cases[] = {
        {"one source", {10, 0, 0}, 1, {0, 0, 0}, 0, {1, 0, 0}},
        {"equal weights", {10, 0, 0}, 1, {0, 0, 10}, 1, Vector3{1, 0, 1}.normalized()},
        {"weighted", {10, 0, 0}, 1, {0, 0, 10}, 3, Vector3{2.5f, 0, 7.5f}.normalized()},
        {"above", {0, 10, 10}, 1, {0, 0, 0}, 0, Vector3{0, 1, 1}.normalized()},
        {"behind", {0, 0, -4}, 2, {5, 0, 0}, -1, {0, 0, -1}},
    };
    // The arrow keeps its rotation from case to case, so each result must depend on the sources
    // alone and not on where the arrow pointed before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        while (constraint.sourceCount() > 0) constraint.RemoveSource(0);
        constraint.AddSource({&Marker("a", c.a), c.wa});
        constraint.AddSource({&Marker("b", c.b), c.wb});
        engine.Step(0.1f);
        ExpectNear(arrow.transform().forward(), c.forward);
    }
}

TEST_F(LookAtTest, DestroyedSourcesAreSkipped) {
    Transform& gone = Marker("gone", {0, 0, 10});
    Transform& kept = Marker("kept", {-10, 0, 0});
    constraint.AddSource({&gone, 1});
    constraint.AddSource({&kept, 1});
    Destroy(gone.gameObject());
    // Destruction takes effect at the end of a frame, so the second step is the first with the
    // source gone. If it still counted, the average {-5, 0, 5} would turn the arrow halfway
    // towards +z.
    engine.Step(0.1f);
    engine.Step(0.1f);
    ExpectNear(arrow.transform().forward(), {-1, 0, 0});
    EXPECT_EQ(constraint.sourceCount(), 2);  // the slot stays; only the aim ignores it

    // With nothing left to look at, the arrow keeps where it points.
    Destroy(kept.gameObject());
    engine.Step(0.1f);
    engine.Step(0.1f);
    ExpectNear(arrow.transform().forward(), {-1, 0, 0});
}

TEST_F(LookAtTest, InactiveConstraintAndPartialWeight) {
    constraint.AddSource({&Marker("east", {10, 0, 0}), 1});
    constraint.constraintActive = false;
    engine.Step(0.1f);
    ExpectNear(arrow.transform().forward(), {0, 0, 1});

    constraint.constraintActive = true;
    constraint.weight = 0.5f;  // half way from the rest rotation (facing +z) to the aim
    engine.Step(0.1f);
    ExpectNear(arrow.transform().forward(), Vector3{1, 0, 1}.normalized());
}

TEST_F(LookAtTest, AimsFromItsWorldPositionUnderAMovingParent) {
    GameObject& player = GameObject::Create("player");
    arrow.transform().SetParent(&player.transform());
    // Set after parenting, so it is relative to the player. The offset lies on the axis the player
    // turns about, which puts the arrow at {10, 2, 0} in the world.
    arrow.transform().SetLocalPosition({0, 2, 0});
    constraint.AddSource({&Marker("exit", {5, 2, 0}), 1});
    player.transform().SetPosition({10, 0, 0});
    player.transform().SetEulerAngles({0, 45, 0});
    // From x = 10 the exit at x = 5 lies along -x. Aiming from the local position would give +x,
    // and leaving in the parent's 45 degrees would skew the result.
    engine.Step(0.1f);
    ExpectNear(arrow.transform().forward(), {-1, 0, 0});
}

}  // namespace
