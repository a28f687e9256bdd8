/*
 * Checks how a Renderer shares or copies its material, what world-space box it reports, and how
 * Bounds and Color treat edge cases. The material tests create renderers through a fixture that
 * owns an Engine, then compare handles and colours. The bounds test runs one body over a table:
 * each row poses a child under a scaled parent and gives the box to expect. The last two tests
 * need no engine.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/bounds.hpp"
#include "engine/math/color.hpp"
#include "engine/media/renderer.hpp"

using namespace engine;

namespace {

// Compares axis by axis with a tolerance of 1e-4, since turned and scaled values carry float
// rounding.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct RendererTest : ::testing::Test {
    Engine engine;
    Renderer& MakeRenderer(const char* name, PrimitiveMesh mesh = PrimitiveMesh::Box) {
        auto& r = GameObject::Create(name).AddComponent<Renderer>();
        r.mesh = mesh;
        return r;
    }
};

TEST_F(RendererTest, OwnMaterialIsACopyIndependentOfTheSharedOne) {
    Material authored;
    authored.name = "Belt";
    authored.color = Color::red();
    const MaterialHandle belt = MakeMaterial(authored);
    Renderer& a = MakeRenderer("a");
    Renderer& b = MakeRenderer("b");
    a.SetSharedMaterial(belt);
    b.SetSharedMaterial(belt);

    // The first material() call gives this renderer a copy of its own, so the handle differs from
    // belt while the colour matches and the name gains a suffix.
    const MaterialHandle own = a.material();
    EXPECT_NE(own, belt);
    EXPECT_EQ(own->color, Color::red());
    EXPECT_EQ(own->name, "Belt (Instance)");
    own->color = Color::green();
    EXPECT_EQ(belt->color, Color::red());  // the asset is untouched
    EXPECT_EQ(b.sharedMaterial(), belt);
    // The copy is made once and then used by the renderer.
    EXPECT_EQ(a.material(), own);
    EXPECT_EQ(a.sharedMaterial(), own);
    EXPECT_TRUE(a.hasInstanceMaterial());
    EXPECT_FALSE(b.hasInstanceMaterial());
}

TEST_F(RendererTest, AssignedMaterialIsSharedAcrossRenderers) {
    // One renderer's copy handed to several surfaces: a change shows on all of them.
    Renderer& first = MakeRenderer("first");
    Renderer& second = MakeRenderer("second");
    first.SetSharedMaterial(MakeMaterial());
    const MaterialHandle shared = first.material();
    // Both renderers now hold one handle, so the offset written through shared shows up on second
    // with no further call.
    first.SetMaterial(shared);
    second.SetMaterial(shared);
    shared->mainTextureOffset = {0.25f, 0};
    EXPECT_EQ(second.sharedMaterial()->mainTextureOffset.x, 0.25f);
    // Asking the second surface for its own material copies again rather than editing the shared one.
    EXPECT_NE(second.material(), shared);
}

TEST_F(RendererTest, MaterialWithoutSharedOneStartsWhite) {
    Renderer& r = MakeRenderer("bare");
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    // With nothing to copy, material() still returns a usable material rather than null.
    EXPECT_EQ(r.material()->color, Color::white());
}

struct BoundsCase {
    const char* label;
    PrimitiveMesh mesh;
    Vector3 position;
    Vector3 parentScale;
    Vector3 scale;
    Vector3 euler;
    Vector3 center;
    Vector3 size;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoundsCase; without it a failing row would print as raw bytes.
void PrintTo(const BoundsCase& c, std::ostream* os) {
    *os << c.label;
}

class RendererBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(RendererBounds, FollowTheTransform) {
    Engine engine;
    const BoundsCase& c = GetParam();
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetLocalScale(c.parentScale);
    GameObject& child = GameObject::Create("money");
    child.transform().SetParent(&parent.transform());
    child.transform().SetLocalScale(c.scale);
    child.transform().SetLocalEulerAngles(c.euler);
    child.transform().SetPosition(c.position);
    auto& r = child.AddComponent<Renderer>();
    r.mesh = c.mesh;
    const Bounds b = r.bounds();
    ExpectNear(b.center, c.center);
    ExpectNear(b.size(), c.size);
}

// The world size is the mesh size times both scales, then fitted to the world axes. In
// ParentScaleCounts a unit box under scales 2 and {1, 0.1, 1} gives {2, 0.2, 2}; in
// QuarterTurnSwapsAxes {4, 1, 2} turned 90 degrees about y gives {2, 1, 4}; a plane 10 wide scaled
// by 0.5 gives 5. Labels become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererBounds,
    ::testing::Values(
        BoundsCase{"UnitBox", PrimitiveMesh::Box, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {}, {0, 0, 0}, {1, 1, 1}},
        BoundsCase{"ScaledMovedBox",
                   PrimitiveMesh::Box,
                   {1, 2, 3},
                   {1, 1, 1},
                   {2, 0.5f, 3},
                   {},
                   {1, 2, 3},
                   {2, 0.5f, 3}},
        BoundsCase{"ParentScaleCounts",
                   PrimitiveMesh::Box,
                   {0, 0, 0},
                   {2, 2, 2},
                   {1, 0.1f, 1},
                   {},
                   {0, 0, 0},
                   {2, 0.2f, 2}},
        BoundsCase{"MirroredScaleStaysPositive",
                   PrimitiveMesh::Box,
                   {0, 0, 0},
                   {1, 1, 1},
                   {-2, 1, 1},
                   {},
                   {0, 0, 0},
                   {2, 1, 1}},
        BoundsCase{"QuarterTurnSwapsAxes",
                   PrimitiveMesh::Box,
                   {0, 0, 0},
                   {1, 1, 1},
                   {4, 1, 2},
                   {0, 90, 0},
                   {0, 0, 0},
                   {2, 1, 4}},
        BoundsCase{"CylinderIsTwoTall",
                   PrimitiveMesh::Cylinder,
                   {0, 1, 0},
                   {1, 1, 1},
                   {1, 1, 1},
                   {},
                   {0, 1, 0},
                   {1, 2, 1}},
        BoundsCase{"PlaneIsFlatTen",
                   PrimitiveMesh::Plane,
                   {0, 0, 0},
                   {1, 1, 1},
                   {0.5f, 1, 0.5f},
                   {},
                   {0, 0, 0},
                   {5, 0, 5}},
        BoundsCase{
            "QuadStandsInXY", PrimitiveMesh::Quad, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {}, {0, 0, 0}, {1, 1, 0}},
        BoundsCase{
            "NoneIsAPoint", PrimitiveMesh::None, {5, 0, 0}, {1, 1, 1}, {3, 3, 3}, {}, {5, 0, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Bounds, MinMaxContainsIntersectsEncapsulate) {
    // The second argument is the full size and is stored halved: {2, 4, 6} gives extents {1, 2,
    // 3}, so x runs from 0 to 2, y from -1 to 3 and z from -2 to 4.
    Bounds b({1, 1, 1}, {2, 4, 6});
    EXPECT_EQ(b.extents, (Vector3{1, 2, 3}));
    EXPECT_EQ(b.min(), (Vector3{0, -1, -2}));
    EXPECT_EQ(b.max(), (Vector3{2, 3, 4}));
    EXPECT_TRUE(b.Contains({2, 3, 4}));  // on the corner
    EXPECT_FALSE(b.Contains({2.01f, 0, 0}));

    EXPECT_TRUE(b.Intersects(Bounds({3, 1, 1}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({3.5f, 1, 1}, {2, 2, 2})));

    Bounds grown = b;
    grown.Encapsulate(Vector3{-3, 0, 0});
    EXPECT_EQ(grown.min(), (Vector3{-3, -1, -2}));
    EXPECT_EQ(grown.max(), (Vector3{2, 3, 4}));
    grown.Encapsulate(Bounds({10, 0, 0}, {2, 2, 2}));
    // The added box reaches 10 + 1 = 11 in x: its extents count, not just its centre.
    EXPECT_EQ(grown.max().x, 11.0f);

    Bounds shrunk = b;
    // Shrinking by more than the size stops at zero instead of turning the box inside out; a
    // negative size given to the constructor becomes positive.
    shrunk.Expand(-100.0f);
    EXPECT_EQ(shrunk.size(), Vector3::zero());
    EXPECT_EQ(Bounds({0, 0, 0}, {-2, 2, 2}).size(), (Vector3{2, 2, 2}));
}

TEST(ColorParsing, HexAndNames) {
    EXPECT_EQ(Color::FromHex("#FF0000"), Color::red());
    EXPECT_EQ(Color::FromHex("#ff000080")->a, 128.0f / 255.0f);
    EXPECT_EQ(Color::FromHex("#0F0"), Color::green());
    // In the short forms each digit is doubled, so 8 means 0x88, and a fourth digit is alpha.
    EXPECT_EQ(Color::FromHex("#00F8")->a, 0x88 / 255.0f);
    // Refused are a missing hash, a digit outside 0 to F, and counts of 0, 5, 7 or 9 digits.
    for (const char* bad : {"", "#", "FF0000", "#FF000", "#GG0000", "#FF00000", "#FF0000FFF"})
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
    EXPECT_EQ(Color::FromName("Red"), Color::red());
    EXPECT_FALSE(Color::FromName("reddish").has_value());
}

}  // namespace
