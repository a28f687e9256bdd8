/*
 * Compares the world position, rotation and scale that a transform reports with values worked out
 * afresh from the local ones. The fixture builds a small hierarchy, and the first test applies a
 * series of changes to it, checking the leaf before and after each. The second test uses version
 * numbers to show which transforms a change reaches.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/engine.hpp"

using namespace engine;

namespace {

// The world pose composed from the locals along the chain, without any cached value.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};
Pose Compose(const Transform& t) {
    // Without a parent the local values are the world values, which ends the recursion.
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Pose p = Compose(*t.parent());
    // The parent scales the local position, then turns it, then shifts it. In the fixture middle
    // ends up at (1, 2, 7), and its 90 degree turn about y takes leaf's (2, 0, 0) to (0, 0, -2),
    // so leaf is at (1, 2, 5).
    return {p.position + p.rotation * Vector3::Scale(p.scale, t.localPosition()),
            p.rotation * t.localRotation(), Vector3::Scale(p.scale, t.localScale())};
}

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// root > middle > leaf, and a sibling of middle.
struct Chain : ::testing::Test {
    Chain() {
        // Parents are set while all poses are still at their defaults. SetParent keeps the world
        // pose unless told otherwise, so calling it later would rewrite the local values set
        // below.
        middle.SetParent(&root);
        leaf.SetParent(&middle);
        sibling.SetParent(&root);
        root.SetLocalPosition({1, 2, 3});
        middle.SetLocalPosition({0, 0, 4});
        middle.SetLocalEulerAngles({0, 90, 0});
        leaf.SetLocalPosition({2, 0, 0});
        leaf.SetLocalScale({1, 3, 1});
    }
    void ExpectLeafFollows() {
        const Pose expected = Compose(leaf);
        ExpectNear(leaf.position(), expected.position);
        ExpectNear(leaf.lossyScale(), expected.scale);
        EXPECT_TRUE(leaf.rotation() == expected.rotation);
    }

    // Must stay the first member: members are built in declaration order, and the initializers
    // below create objects in this engine.
    Engine engine;
    Transform& root = GameObject::Create("root").transform();
    Transform& middle = GameObject::Create("middle").transform();
    Transform& leaf = GameObject::Create("leaf").transform();
    Transform& sibling = GameObject::Create("sibling").transform();
    Transform& other = GameObject::Create("other").transform();
};

TEST_F(Chain, CachedWorldValuesFollowEveryChangeAlongTheChain) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> change;
    };
    // The order matters, because each case starts from the hierarchy the one before it left.
    // Moving other, for example, affects leaf only because the previous case made it leaf's
    // parent.
    const std::vector<Case> cases = {
        {"root moves",
         [](Chain& c) {
             c.root.SetPosition({-5, 0, 2});
         }},
        {"root turns",
         [](Chain& c) {
             c.root.SetEulerAngles({0, 0, 45});
         }},
        {"root scales",
         [](Chain& c) {
             c.root.SetLocalScale({2, 2, 0.5f});
         }},
        {"middle moves in world space",
         [](Chain& c) {
             c.middle.SetPosition({7, 1, 1});
         }},
        {"middle turns locally",
         [](Chain& c) {
             c.middle.SetLocalRotation(Quaternion::Euler({30, 0, 0}));
         }},
        {"leaf moves to another parent", [](Chain& c) { c.leaf.SetParent(&c.other, false); }},
        {"leaf's new parent moves",
         [](Chain& c) {
             c.other.SetPosition({0, 9, 0});
         }},
        {"leaf comes back keeping its pose", [](Chain& c) { c.leaf.SetParent(&c.middle); }},
        {"middle goes to the scene root", [](Chain& c) { c.middle.SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectLeafFollows();  // read first, so the change must invalidate what was cached
        c.change(*this);
        ExpectLeafFollows();
    }
}

TEST_F(Chain, VersionsGrowBelowAChangeOnly) {
    // Reading the poses first settles the cached values, so the versions taken next are a steady
    // starting point.
    leaf.position();
    sibling.position();
    const auto leafBefore = leaf.version(), siblingBefore = sibling.version(), rootBefore = root.version();
    middle.SetLocalPosition({0, 1, 4});
    EXPECT_GT(leaf.version(), leafBefore);
    EXPECT_EQ(sibling.version(), siblingBefore);
    EXPECT_EQ(root.version(), rootBefore);
    // Reading does not change a version; a second change before any read keeps it grown.
    const auto leafAfter = leaf.version();
    middle.SetLocalPosition({0, 2, 4});
    leaf.position();
    // Not strictly greater: leaf was already out of date from the first change, so a second one
    // before any read need not raise its version again.
    EXPECT_GE(leaf.version(), leafAfter);
    const auto settled = leaf.version();
    leaf.position();
    EXPECT_EQ(leaf.version(), settled);
}

}  // namespace
