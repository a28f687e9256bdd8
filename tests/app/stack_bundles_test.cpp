#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "app/frontend/stack_bundles.hpp"

using namespace app::frontend;
using engine::Vector3;

namespace {

// A column of `layers` pieces 0.1 high, 0.115 apart, at x, z in stack `stack`.
void Column(std::vector<StackPiece>& pieces, size_t stack, float x, float z, int layers, float from = 0) {
    for (int i = 0; i < layers; ++i)
        pieces.push_back({stack, {x, from + 0.115f * static_cast<float>(i), z}, 0.1f});
}

TEST(StackBundles, TallColumnsBecomeOneBundleUnderTheirTopPieces) {
    std::vector<StackPiece> pieces;
    Column(pieces, 0, 0, 0, 10);      // 0..9: tall
    Column(pieces, 0, 1, 0, 3);       // 10..12: short, left alone
    Column(pieces, 1, 0, 0, 10);      // 13..22: same place, another stack (colour, parent)
    std::swap(pieces[0], pieces[5]);  // the scene's order need not be the column's
    const std::vector<StackDraw> draws = BundleStacks(pieces, 6, 2);
    // Column one: its lowest piece (now at index 5) is the bundle's foot, reaching up to the
    // eighth piece; the two top pieces stay loose.
    EXPECT_EQ(draws[5].kind, StackDraw::Kind::Bundle);
    EXPECT_EQ(draws[5].top, 7u);
    for (const size_t covered : {0, 1, 2, 3, 4, 6, 7})
        EXPECT_EQ(draws[covered].kind, StackDraw::Kind::Covered);
    EXPECT_EQ(draws[8].kind, StackDraw::Kind::Alone);
    EXPECT_EQ(draws[9].kind, StackDraw::Kind::Alone);
    for (size_t i = 10; i <= 12; ++i) EXPECT_EQ(draws[i].kind, StackDraw::Kind::Alone);
    EXPECT_EQ(draws[13].kind, StackDraw::Kind::Bundle);
    EXPECT_EQ(draws[13].top, 20u);
}

TEST(StackBundles, AGapSplitsAColumnSoNoBundleFillsIt) {
    std::vector<StackPiece> pieces;
    Column(pieces, 0, 0, 0, 7);        // 0..6
    Column(pieces, 0, 0, 0, 3, 2.0f);  // 7..9, far above
    const std::vector<StackDraw> draws = BundleStacks(pieces, 6, 2);
    EXPECT_EQ(draws[0].kind, StackDraw::Kind::Bundle);
    EXPECT_EQ(draws[0].top, 4u);
    for (size_t i = 5; i <= 9; ++i) EXPECT_EQ(draws[i].kind, StackDraw::Kind::Alone);
}

TEST(StackBundles, APieceAtNoNumberStaysAloneAndTheColumnStillBundles) {
    std::vector<StackPiece> pieces;
    Column(pieces, 0, 0, 0, 8);  // 0..7
    pieces[7].local.y = std::numeric_limits<float>::quiet_NaN();
    pieces.push_back({0, {std::numeric_limits<float>::infinity(), 0, 0}, 0.1f});
    const std::vector<StackDraw> draws = BundleStacks(pieces, 6, 2);
    EXPECT_EQ(draws[7].kind, StackDraw::Kind::Alone);
    EXPECT_EQ(draws[8].kind, StackDraw::Kind::Alone);
    EXPECT_EQ(draws[0].kind, StackDraw::Kind::Bundle);
    EXPECT_EQ(draws[0].top, 4u);
}

TEST(StackBundles, TheBundleReachesFromTheFootsBottomToTheTopPiecesTop) {
    // A note 0.5 x 0.08 x 0.25 at y 0.04, turned about the up axis; the top piece 0.9 higher.
    const Matrix4 foot =
        ModelMatrix({2, 0.04f, 3}, engine::Quaternion::AngleAxis(3, Vector3::up()), {1, 1, 1}) *
        ScaleMatrix({0.5f, 0.08f, 0.25f});
    const Matrix4 bundle = BundleMatrix(foot, {2, 0.94f, 3}, 1.0f);
    const Vector3 bottom = TransformPoint(bundle, {0, -0.5f, 0}), top = TransformPoint(bundle, {0, 0.5f, 0});
    EXPECT_NEAR(bottom.y, 0.0f, 1e-4f);
    EXPECT_NEAR(top.y, 0.98f, 1e-4f);
    EXPECT_NEAR(bottom.x, 2, 1e-4f);
    EXPECT_NEAR(top.z, 3, 1e-4f);
    // Its footprint is the foot's.
    const Vector3 corner = TransformPoint(bundle, {0.5f, 0, 0.5f}) - TransformPoint(bundle, {0, 0, 0});
    const Vector3 footCorner = TransformPoint(foot, {0.5f, 0, 0.5f}) - TransformPoint(foot, {0, 0, 0});
    EXPECT_NEAR(corner.x, footCorner.x, 1e-4f);
    EXPECT_NEAR(corner.z, footCorner.z, 1e-4f);
}

}  // namespace
