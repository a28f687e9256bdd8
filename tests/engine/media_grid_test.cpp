/*
 * Checks Grid's conversions between integer cells and positions, in local and world space. A
 * cell's position is its index times size plus gap, with axes reordered by the swizzle; the way
 * back rounds down to the cell that starts at or before the point. Extreme input must give a
 * defined index.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/media/grid.hpp"

using namespace engine;

namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct GridTest : ::testing::Test {
    Engine engine;
    Grid& grid = GameObject::Create("pile").AddComponent<Grid>();
};

struct CellCase {
    Vector3Int cell;
    Vector3 local;
};

TEST_F(GridTest, CellToLocalMultipliesEachAxisByItsCellSize) {
    // A pile of notes: column along x, layer up y, row along z.
    grid.cellSize = {1.15f, 0.23f, 0.575f};
    const CellCase cases[] = {
        {{0, 0, 0}, {0, 0, 0}},         {{2, 0, 0}, {2.3f, 0, 0}},  {{0, 0, 1}, {0, 0, 0.575f}},
        {{2, 0, 5}, {2.3f, 0, 2.875f}}, {{0, 1, 0}, {0, 0.23f, 0}}, {{-1, -2, 3}, {-1.15f, -0.46f, 1.725f}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.x << "," << c.cell.y << "," << c.cell.z);
        ExpectNear(grid.CellToLocal(c.cell), c.local);
        // The small offset moves the point off the cell's lower edge, where a rounding error could
        // put it in the neighbouring cell.
        EXPECT_EQ(grid.LocalToCell(c.local + Vector3{0.01f, 0.01f, 0.01f}), c.cell);
    }
}

TEST_F(GridTest, GapsSpaceCellsAndCentresSitInsideTheCell) {
    grid.cellSize = {2, 1, 1};
    grid.cellGap = {0.5f, 0, 0};
    ExpectNear(grid.CellToLocal({2, 0, 0}), {5, 0, 0});
    ExpectNear(grid.GetCellCenterLocal({2, 0, 0}), {6, 0.5f, 0.5f});
    ExpectNear(grid.GetCellCenterLocal({0, 0, 0}), {1, 0.5f, 0.5f});
    // Cells start every 2 + 0.5 = 2.5 units, so 4.9 lies in the gap after cell 1 and counts as
    // cell 1. Below zero, -0.1 / 2.5 rounds down to -1, not toward 0.
    EXPECT_EQ(grid.LocalToCell({4.9f, 0, 0}), (Vector3Int{1, 0, 0}));
    EXPECT_EQ(grid.LocalToCell({-0.1f, 0, 0}), (Vector3Int{-1, 0, 0}));
}

TEST_F(GridTest, SwizzleMapsGridAxesOntoLocalAxes) {
    // Three different sizes make each axis order give a different result. With XZY, local y takes
    // the grid's z size, so the cell lands at 1, 3, 2.
    grid.cellSize = {1, 2, 3};
    const Vector3Int cell{1, 1, 1};
    struct SwizzleCase {
        GridSwizzle swizzle;
        Vector3 local;
    } cases[] = {
        {GridSwizzle::XYZ, {1, 2, 3}}, {GridSwizzle::XZY, {1, 3, 2}}, {GridSwizzle::YXZ, {2, 1, 3}},
        {GridSwizzle::YZX, {2, 3, 1}}, {GridSwizzle::ZXY, {3, 1, 2}}, {GridSwizzle::ZYX, {3, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.swizzle));
        grid.cellSwizzle = c.swizzle;
        ExpectNear(grid.CellToLocal(cell), c.local);
        EXPECT_EQ(grid.LocalToCell(grid.GetCellCenterLocal({4, -3, 7})), (Vector3Int{4, -3, 7}));
    }
}

TEST_F(GridTest, WorldConversionsUseTheObjectTransform) {
    grid.transform().SetPosition({10, 0, 0});
    grid.transform().SetLocalScale({2, 2, 2});
    ExpectNear(grid.CellToWorld({1, 0, 0}), {12, 0, 0});
    // Undoes position, then scale: (13 - 10) / 2 = 1.5 falls in cell 1, and 1 / 2 = 0.5 in cell 0.
    EXPECT_EQ(grid.WorldToCell({13, 1, 1}), (Vector3Int{1, 0, 0}));
}

TEST_F(GridTest, DegenerateSizesAndHugeCoordinatesAreSafe) {
    grid.cellSize = {0, 1, 1};  // a flat money note gives a zero axis
    EXPECT_EQ(grid.LocalToCell({5, 0, 0}).x, 0);
    grid.cellSize = {1e-30f, 1, 1};
    const float inf = std::numeric_limits<float>::infinity();
    // Finite coordinates whose cell index is too large stop at the int limits, while an infinite
    // coordinate gives 0, as NaN does below.
    const Vector3Int far = grid.LocalToCell({1e30f, -1e30f, inf});
    EXPECT_EQ(far.x, std::numeric_limits<int>::max());
    EXPECT_EQ(far.y, std::numeric_limits<int>::min());
    EXPECT_EQ(far.z, 0);
    EXPECT_EQ(grid.LocalToCell({std::numeric_limits<float>::quiet_NaN(), 0, 0}).x, 0);
}

}  // namespace
