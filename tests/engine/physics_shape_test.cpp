/*
 * Checks collision geometry from the bottom up: bounds, then overlap and penetration of plain
 * shapes, then colliders on game objects, and last the contact search of the physics world. The
 * plain shape tests need no engine, while the ColliderShapes tests get one from their fixture.
 * There a collider's shape follows from its own fields and its transform. Overlaps, checked here
 * against hand-worked cases, then serves as the reference for the contacts counted by Step and for
 * the sphere query.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/sphere_collider.hpp"

using namespace engine;

namespace {

TEST(Bounds, CornersContainmentAndIntersection) {
    // The arguments are centre and full size, so the x extent is 1 - 2/2 = 0 to 1 + 2/2 = 2.
    const Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.min(), (Vector3{0, 0, 0}));
    EXPECT_EQ(b.max(), (Vector3{2, 4, 6}));
    EXPECT_EQ(b.size(), (Vector3{2, 4, 6}));
    // The max corner itself counts as contained, so the limits are inclusive.
    EXPECT_TRUE(b.Contains({2, 4, 6}));
    EXPECT_FALSE(b.Contains({2.01f, 1, 1}));
    EXPECT_TRUE(b.Intersects(Bounds({3, 2, 3}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({3.1f, 2, 3}, {2, 2, 2})));
    // Clamps axis by axis: x -5 rises to 0, y 1 is already inside and stays, z 9 drops to 6.
    EXPECT_EQ(b.ClosestPoint({-5, 1, 9}), (Vector3{0, 1, 6}));
    Bounds grown = b;
    grown.Encapsulate(Vector3{-1, 0, 0});
    EXPECT_EQ(grown.min(), (Vector3{-1, 0, 0}));
}

using Shape = CollisionShape;

struct OverlapCase {
    const char* name;
    Shape a, b;
    bool overlaps;
};

TEST(CollisionShapes, OverlapTable) {
    // Turned 45 degrees, a box with half extents of 0.5 reaches 0.5 * sqrt(2) = 0.707 along x and
    // z, but still just 0.5 along its own face normals. The turned cases below play these two
    // lengths against each other.
    const Quaternion yaw45 = Quaternion::Euler(0, 45, 0);
    // Boxes take half extents here, so this one is 1 m wide, unlike Bounds and BoxCollider, which
    // take full sizes.
    const Shape unitBox = Shape::Box({0, 0, 0}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});
    const Shape upright = Shape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f);  // 3 m tall
    // The near misses have bounding boxes that meet while the shapes do not. The sphere at (0.8,
    // 0.8, 0) is 0.3 from the box on two axes, below its radius 0.4, but the corner is 0.3 *
    // sqrt(2) = 0.424 away. The sphere at (0.6, 0, 0.6) lies 0.849 out along the turned box's face
    // normal, 0.349 beyond the face and more than its radius 0.1. The sphere beside the cap is
    // 1.13 from the segment end, more than 0.5 + 0.4.
    const std::vector<OverlapCase> cases = {
        {"spheres apart", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({2.1f, 0, 0}, 1), false},
        {"spheres crossing", Shape::Sphere({0, 0, 0}, 1), Shape::Sphere({1.9f, 0, 0}, 1), true},
        {"sphere near a box corner, inside its AABB-distance", unitBox, Shape::Sphere({0.8f, 0.8f, 0}, 0.4f),
         false},
        {"sphere on a box face", unitBox, Shape::Sphere({0.8f, 0, 0}, 0.4f), true},
        {"sphere inside a box", unitBox, Shape::Sphere({0.1f, 0, 0}, 0.01f), true},
        {"turned box misses what its AABB holds", Shape::Box({0, 0, 0}, yaw45, {0.5f, 0.5f, 0.5f}),
         Shape::Sphere({0.6f, 0, 0.6f}, 0.1f), false},
        {"turned box face", Shape::Box({0, 0, 0}, yaw45, {0.5f, 0.5f, 0.5f}),
         Shape::Sphere({0.7f, 0, 0}, 0.1f), true},
        {"boxes apart", unitBox, Shape::Box({1.1f, 0, 0}, Quaternion::identity(), {0.5f, 0.5f, 0.5f}), false},
        {"boxes crossing", unitBox, Shape::Box({0.9f, 0.9f, 0}, Quaternion::identity(), {0.5f, 0.5f, 0.5f}),
         true},
        {"turned boxes whose AABBs meet", Shape::Box({0, 0, 0}, yaw45, {0.5f, 0.5f, 0.5f}),
         Shape::Box({1.3f, 0, 1.3f}, yaw45, {0.5f, 0.5f, 0.5f}), false},
        {"turned box corner into a box", Shape::Box({0, 0, 0}, yaw45, {0.5f, 0.5f, 0.5f}),
         Shape::Box({1.1f, 0, 0}, Quaternion::identity(), {0.5f, 0.5f, 0.5f}), true},
        {"capsule side against a sphere", upright, Shape::Sphere({0.9f, 0.8f, 0}, 0.5f), true},
        {"capsule top misses a sphere beside its cap", upright, Shape::Sphere({0.8f, 1.8f, 0}, 0.4f), false},
        {"capsule cap reaches a sphere above", upright, Shape::Sphere({0, 1.8f, 0}, 0.4f), true},
        {"crossed capsules", upright, Shape::Capsule({-2, 0, 0.9f}, {2, 0, 0.9f}, 0.5f), true},
        {"capsules passing", upright, Shape::Capsule({-2, 0, 1.1f}, {2, 0, 1.1f}, 0.5f), false},
        {"lying capsule over a box edge", unitBox, Shape::Capsule({-2, 0.9f, 0}, {2, 0.9f, 0}, 0.5f), true},
        {"lying capsule above a box", unitBox, Shape::Capsule({-2, 1.1f, 0}, {2, 1.1f, 0}, 0.5f), false},
        {"slanted capsule past a box corner", unitBox,
         Shape::Capsule({0.9f, -1, 0.9f}, {0.9f, 1, 0.9f}, 0.5f), false},
        {"capsule through a box", unitBox, Shape::Capsule({-3, 0, 0}, {3, 0, 0.1f}, 0.01f), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps);
        // The swapped call covers the mixed pairs from both sides, as the answer must not depend
        // on argument order.
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps);
    }
}

// The normal points the way the first shape must move to leave the second, and depth is how far.
// Both outputs are read after a true result, hence ASSERT_TRUE rather than EXPECT_TRUE.
TEST(CollisionShapes, PenetrationPushesOutOfTheNearestSide) {
    Vector3 n;
    float depth = 0;
    const Shape wall = Shape::Box({0, 0, 0}, Quaternion::identity(), {0.5f, 2, 5});
    // The capsule reaches down to x = 0.8 - 0.5 = 0.3 and the wall's face is at 0.5, which gives a
    // depth of 0.2.
    ASSERT_TRUE(ComputePenetration(Shape::Capsule({0.8f, -0.5f, 0}, {0.8f, 0.5f, 0}, 0.5f), wall, n, depth));
    EXPECT_NEAR(n.x, 1, 1e-5f);
    EXPECT_NEAR(depth, 0.2f, 1e-5f);
    // Core already inside: out through the closer face.
    ASSERT_TRUE(ComputePenetration(Shape::Sphere({-0.4f, 0, 0}, 0.5f), wall, n, depth));
    // The centre at -0.4 is 0.1 from the face at -0.5 and 0.9 from the one at 0.5. Leaving takes
    // that 0.1 plus the radius, 0.6 in all.
    EXPECT_NEAR(n.x, -1, 1e-5f);
    EXPECT_NEAR(depth, 0.6f, 1e-5f);
    ASSERT_TRUE(
        ComputePenetration(Shape::Sphere({0.5f, 0, 0}, 0.5f), Shape::Sphere({0, 0, 0}, 0.5f), n, depth));
    EXPECT_NEAR(n.x, 1, 1e-5f);
    EXPECT_NEAR(depth, 0.5f, 1e-5f);
    EXPECT_FALSE(ComputePenetration(Shape::Sphere({2, 0, 0}, 0.5f), wall, n, depth));
}

struct ColliderShapes : ::testing::Test {
    Engine engine;
};

TEST_F(ColliderShapes, WorldShapeFollowsPositionRotationAndScale) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("child");
    // With false the child keeps its local values, so it sits at the parent's x = 10 and takes on
    // its scale of 2.
    child.transform().SetParent(&parent.transform(), false);
    child.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));

    auto& box = child.AddComponent<BoxCollider>();
    box.size = {1, 2, 4};
    box.center = {0, 0, 1};  // local +z turns to world +x
    // The centre is 10 + 2 * 1 = 12 on x. The size doubles to (2, 4, 8), and the quarter turn then
    // swaps x and z to give (8, 4, 2).
    const Bounds b = box.bounds();
    EXPECT_NEAR(b.center.x, 12, 1e-4f);
    EXPECT_NEAR(b.size().x, 8, 1e-4f);
    EXPECT_NEAR(b.size().y, 4, 1e-4f);
    EXPECT_NEAR(b.size().z, 2, 1e-4f);

    auto& sphere = child.AddComponent<SphereCollider>();
    parent.transform().SetLocalScale({1, 3, 1});
    EXPECT_NEAR(sphere.bounds().size().y, 3, 1e-4f);  // largest axis wins

    auto& capsule = child.AddComponent<CapsuleCollider>();
    capsule.direction = 2;  // along local z, world x
    // The same collider is measured again with no Step between, so bounds must reflect transform
    // and field changes at once.
    parent.transform().SetLocalScale({1, 1, 1});
    EXPECT_NEAR(capsule.bounds().size().x, 2, 1e-4f);
    EXPECT_NEAR(capsule.bounds().size().z, 1, 1e-4f);
    capsule.height = 0.2f;  // never shorter than a sphere
    EXPECT_NEAR(capsule.bounds().size().x, 1, 1e-4f);
}

// The broad phase must find exactly the pairs a test of every pair finds.
TEST_F(ColliderShapes, GridFindsTheSamePairsAsTestingEveryPair) {
    // A fixed seed makes a failing layout repeat on the next run.
    Random::InitState(7);
    std::vector<Collider*> colliders;
    for (int i = 0; i < 400; ++i) {
        GameObject& go = GameObject::Create(std::to_string(i));
        // Braced arguments are evaluated left to right, so the draws go to x, y and z in that
        // order under any compiler.
        go.transform().SetPosition(
            {Random::Range(-30.0f, 30.0f), Random::Range(-2.0f, 2.0f), Random::Range(-30.0f, 30.0f)});
        go.transform().SetRotation(Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0));
        Collider* c;
        switch (i % 4) {
            case 0: {
                auto& box = go.AddComponent<BoxCollider>();
                // A few floors and long walls that span many cells.
                box.size = i % 40 == 0 ? Vector3{60, 0.5f, 60} : Vector3{Random::Range(0.2f, 9.0f), 2, 1};
                c = &box;
                break;
            }
            case 1:
                c = &go.AddComponent<SphereCollider>();
                static_cast<SphereCollider*>(c)->radius = Random::Range(0.1f, 3.0f);
                break;
            default: {
                auto& capsule = go.AddComponent<CapsuleCollider>();
                capsule.direction = i % 3;
                capsule.height = Random::Range(0.5f, 6.0f);
                c = &capsule;
            }
        }
        c->isTrigger = i % 3 == 0;
        colliders.push_back(c);
    }
    // Cells smaller than many of the shapes make a pair share several of them: a 60 m floor spans
    // at least 24 cells a side. Such a pair must still count as one contact.
    engine.physics().SetCellSize(2.5f);
    for (int frame = 0; frame < 3; ++frame) {
        // Step comes before the reference count and the moves come after it, so both sides compare
        // the same positions.
        engine.Step(0.02f);
        int expected = 0;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = i + 1; j < colliders.size(); ++j)
                if ((colliders[i]->isTrigger || colliders[j]->isTrigger) &&
                    Overlaps(colliders[i]->worldShape(), colliders[j]->worldShape()))
                    ++expected;
        // Without a fair number of contacts the comparison below could pass with nothing tested.
        ASSERT_GT(expected, 20);
        EXPECT_EQ(engine.physics().contactCount(), expected);
        for (Collider* c : colliders) {
            Vector3 p = c->transform().position();
            c->transform().SetPosition(p +
                                       Vector3{Random::Range(-3.0f, 3.0f), 0, Random::Range(-3.0f, 3.0f)});
        }
    }

    // The last pass of the loop moved the colliders after its Step, so this query must work from
    // current positions, not from those of the last detection.
    const Vector3 probe{3, 0, -4};
    std::vector<Collider*> brute;
    for (Collider* c : colliders)
        if (Overlaps(CollisionShape::Sphere(probe, 6), c->worldShape())) brute.push_back(c);
    EXPECT_EQ(Physics::OverlapSphere(probe, 6), brute);  // both in registration order
    std::vector<Collider*> solids = Physics::OverlapSphere(probe, 6, false);
    EXPECT_TRUE(std::none_of(solids.begin(), solids.end(), [](Collider* c) { return c->isTrigger; }));
}

}  // namespace
