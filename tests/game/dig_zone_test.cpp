/*
 * Checks a diggable field through its whole life: building, digging, saving, restoring and
 * emptying. Tests open a zone through the fixture, compare the grid positions it still lists, and
 * read the save store it writes to. A dug cell leaves the list at once while its object goes on
 * shrinking for half a second, so list checks need no frames but removal checks do. Opening
 * another zone on the same save store plays the part of a restart. The last test works without the
 * fixture, on the authored soil cell in an engine of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/support/dig_level_fixture.hpp"
#include "game/zones/dig_renderer.hpp"
#include "game/zones/dig_zone.hpp"

namespace {

using engine::Vector2Int;
using engine::Vector3;

constexpr float kDt = 0.125f;  // exact in binary, so four frames are the 0.5 s shrink

std::vector<Vector2Int> GridPositions(const DigZone& zone) {
    std::vector<Vector2Int> cells;
    for (const auto& cell : zone.objs) cells.push_back(cell->gridPos);
    return cells;
}

int ShownLooks(const DigRenderer& cell) {
    int shown = 0;
    for (const auto& look : cell.objs) shown += look->activeSelf();
    return shown;
}

class DigFixture : public DigLevelFixture {
protected:
    // Searches only the cells still in the zone, so ask for a position before digging it. A
    // missing cell records a failure but does not stop the test, which carries on with the zero
    // vector.
    static Vector3 WorldOf(const DigZone& zone, Vector2Int gridPos) {
        for (const auto& cell : zone.objs)
            if (cell->gridPos == gridPos) return cell->transform().position();
        ADD_FAILURE() << "no cell " << gridPos.x << "," << gridPos.y;
        return {};
    }

    // Digs at `point` and names the cell that left the zone, or (-1, -1) when none did.
    static Vector2Int DugCell(DigZone& zone, Vector3 point) {
        const std::vector<Vector2Int> before = GridPositions(zone);
        const bool dug = zone.Dig(point);
        const std::vector<Vector2Int> after = GridPositions(zone);
        // Ties the return value to the list: true must mean exactly one cell fewer. Adding 1 to
        // the later size, not subtracting from the earlier one, keeps the unsigned arithmetic
        // right for an empty field.
        EXPECT_EQ(dug, after.size() + 1 == before.size());
        for (Vector2Int cell : before)
            if (std::find(after.begin(), after.end(), cell) == after.end()) return cell;
        return {-1, -1};
    }
};

using DigZoneBuild = DigFixture;

// Cells are one unit apart and centred on the base, so a side of n cells starts at -(n - 1) / 2.
// With {2, 3}, x starts at -0.5 and z at -1, which puts cell (1, 2) at (0.5, 0, 1).
TEST_F(DigZoneBuild, CentresTheFieldOnTheBaseAndOrdersCellsByWorldXThenZ) {
    DigZone& zone = OpenZone({2, 3});
    EXPECT_EQ(zone.zoneType, ZoneType::Dig);
    EXPECT_FALSE(zone.IsFinished());
    const std::vector<Vector2Int> order{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    EXPECT_EQ(GridPositions(zone), order);
    for (const auto& cell : zone.objs) {
        const Vector3 local = cell->transform().localPosition();
        EXPECT_FLOAT_EQ(local.x, cell->gridPos.x - 0.5f);
        EXPECT_FLOAT_EQ(local.y, 0);
        EXPECT_FLOAT_EQ(local.z, cell->gridPos.y - 1.0f);
        EXPECT_EQ(cell->transform().parent(), zone.soilBase.get());
    }
}

TEST_F(DigZoneBuild, ATurnedBaseOrdersCellsByTheirWorldPlace) {
    // Turned a quarter about y, grid y runs along world x and grid x against world z.
    DigZone& zone = OpenZone({2, 3}, "field", {10, 0, 5}, 90);
    const std::vector<Vector2Int> order{{1, 0}, {0, 0}, {1, 1}, {0, 1}, {1, 2}, {0, 2}};
    EXPECT_EQ(GridPositions(zone), order);
    // Cell (1, 0) is at local (0.5, 0, -1). The quarter turn makes that (-1, 0, -0.5), and the
    // base at (10, 0, 5) moves it to (9, 0, 4.5).
    const Vector3 first = zone.objs.front()->transform().position();
    EXPECT_NEAR(first.x, 9, 1e-5);
    EXPECT_NEAR(first.z, 4.5, 1e-5);
}

TEST_F(DigZoneBuild, EachCellShowsOneLookTurnedByQuarters) {
    DigZone& zone = OpenZone({3, 3});
    for (const auto& cell : zone.objs) {
        EXPECT_EQ(ShownLooks(*cell), 1);
        for (const auto& look : cell->objs) {
            if (!look->activeSelf()) continue;
            const float yaw = look->transform().eulerAngles().y;
            // std::remainder gives the signed distance to the nearest multiple of 90, so a yaw of
            // 359.9999 counts as about -0.0001 and not as nearly 90.
            EXPECT_NEAR(std::remainder(yaw, 90.0f), 0, 1e-3) << yaw;
        }
    }
}

using DigReach = DigFixture;

// Reach is 0.7 in three dimensions, inclusive. Among equally near cells the first in world order
// wins: with the base turned by 90, cell (1, 1) sits at (0.5, 0, -0.5) and (0, 1) at (0.5, 0,
// 0.5), both 0.5 from the point, and the smaller z is taken.
TEST_F(DigReach, TheNearestCellWithinReachIsDug) {
    struct Case {
        const char* name;
        Vector2Int dimensions;
        float baseYaw;
        Vector3 point;
        Vector2Int dug;  // (-1, -1): nothing
        const char* log;
    };
    // Cells of a 2 x 2 field sit at x, z = +-0.5; a 1 x 1 field has its cell at the origin.
    const Case cases[] = {
        {"exactly at reach", {1, 1}, 0, {0.7f, 0, 0}, {0, 0}, nullptr},
        {"height counts, at reach", {1, 1}, 0, {0, -0.7f, 0}, {0, 0}, nullptr},
        {"just beyond reach", {1, 1}, 0, {0.71f, 0, 0}, {-1, -1}, "Nothing to dig... Too far... 0.71"},
        {"beyond reach along z", {1, 1}, 0, {0, 0, -0.75f}, {-1, -1}, "Nothing to dig... Too far... 0.75"},
        {"clearly nearest", {2, 2}, 0, {0.4f, 0, 0.45f}, {1, 1}, nullptr},
        {"tie between grid rows takes the world order", {2, 2}, 90, {0.5f, 0, 0}, {1, 1}, nullptr},
        {"tie at equal x takes smaller z", {2, 2}, 0, {0.5f, 0, 0}, {1, 0}, nullptr},
        {"tie at equal z takes smaller x", {2, 2}, 0, {0, 0, 0.5f}, {0, 1}, nullptr},
        {"tie seen from above takes smaller z", {2, 2}, 0, {-0.5f, 0.3f, 0}, {0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one save store and one field id, so a grid saved by one case would
        // otherwise be read by the next.
        save.values.clear();
        DigZone& zone = OpenZone(c.dimensions, "field", {}, c.baseYaw);
        std::vector<std::string> logged;
        bool reachable = false;
        {
            // The capture spans the CanDig call alone, which keeps lines logged while opening the
            // zone or digging out of the comparison. Its texts are copied out before it goes.
            engine::LogCapture log;
            reachable = zone.CanDig(c.point);
            logged = log.texts();
        }
        EXPECT_EQ(reachable, c.dug.x >= 0);
        EXPECT_EQ(logged, c.log ? std::vector<std::string>{c.log} : std::vector<std::string>{});
        const Vector2Int dug = DugCell(zone, c.point);
        EXPECT_EQ(dug, c.dug) << dug.x << "," << dug.y;
        EXPECT_EQ(level->InventoryCount(), reachable ? 1 : 0);
        EXPECT_EQ(save.HasKey("digzone_field"), reachable);
    }
}

TEST_F(DigReach, AnEmptyFieldHasNothingToDig) {
    save.values["digzone_field"] = "[[true],[true]]";
    DigZone& zone = OpenZone({2, 1});
    EXPECT_TRUE(zone.IsFinished());
    engine::LogCapture log;
    EXPECT_FALSE(zone.CanDig({0, 0, 0}));
    EXPECT_FALSE(zone.Dig({0, 0, 0}));
    EXPECT_EQ(log.Count("Nothing to dig..."), 2);
    EXPECT_EQ(level->InventoryCount(), 0);
}

using DigSave = DigFixture;

TEST_F(DigSave, EveryDugCellIsSavedAsNestedRowsOfTheGridX) {
    DigZone& zone = OpenZone({2, 3});
    EXPECT_FALSE(save.HasKey("digzone_field"));
    EXPECT_EQ(DugCell(zone, WorldOf(zone, {0, 0})), (Vector2Int{0, 0}));
    // Cell (x, y) is entry y of row x, so (0, 0) is the first entry of the first row and (1, 2),
    // dug next, is the last entry of the last row.
    EXPECT_EQ(save.values["digzone_field"], "[[true,false,false],[false,false,false]]");
    EXPECT_EQ(DugCell(zone, WorldOf(zone, {1, 2})), (Vector2Int{1, 2}));
    EXPECT_EQ(save.values["digzone_field"], "[[true,false,false],[false,false,true]]");
    EXPECT_EQ(save.WritesOf("digzone_field"), 2);
    EXPECT_EQ(save.values["inventory"], R"({"soil":2})");
    for (const auto& entry : backpack->itemList) {
        EXPECT_GE(entry.ItemIndex, 0);
        EXPECT_LT(entry.ItemIndex, 4);
    }
}

TEST_F(DigSave, AFullBackpackLeavesTheCellAndTheSaveUntouched) {
    DigZone& zone = OpenZone({2, 3});
    ASSERT_TRUE(level->AddItemToInventory("VasePiece", level->maxCapacity, 0));
    // Copied after the backpack is filled, so whatever that wrote belongs to the baseline and only
    // the refused dig could add to it.
    const std::vector<std::string> writes = save.writes;
    const Vector3 target = WorldOf(zone, {1, 1});
    engine::LogCapture log;
    EXPECT_EQ(DugCell(zone, target), (Vector2Int{-1, -1}));
    EXPECT_TRUE(log.Contains("Inventory full"));
    EXPECT_EQ(zone.objs.size(), 6u);
    EXPECT_EQ(zone.saveGrid, Quorvanta::Lite::Utils::BoolGrid(2, 3, false));
    EXPECT_EQ(save.writes, writes);
    EXPECT_FALSE(save.HasKey("digzone_field"));
    // Eight frames make one second, twice the shrink time, so a shrink started by mistake would
    // show as a lost cell or a changed height.
    for (int i = 0; i < 8; ++i) engine.Step(kDt);
    ASSERT_EQ(zone.objs.size(), 6u);
    for (const auto& cell : zone.objs) EXPECT_FLOAT_EQ(cell->graphics->localScale().y, 1);
    // CanDig still says yes for this cell although the backpack is full: room for the soil is not
    // part of its answer.
    EXPECT_TRUE(zone.CanDig(target));
}

TEST_F(DigSave, ANewStartRestoresTheDugCells) {
    struct Case {
        const char* saved;
        std::vector<Vector2Int> remaining;
    };
    const Case cases[] = {
        {"[[true,false,false],[false,false,true]]", {{0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        {"[[false,false,false],[false,false,false]]", {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}},
        {"[[true,true,true],[true,true,true]]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        save.values.clear();
        save.values["digzone_field"] = c.saved;
        DigZone& zone = OpenZone({2, 3});
        EXPECT_EQ(GridPositions(zone), c.remaining);
        EXPECT_EQ(zone.IsFinished(), c.remaining.empty());
        EXPECT_EQ(save.values["digzone_field"], c.saved);
    }
}

TEST_F(DigSave, DiggingThenRestartingKeepsTheFieldHalfDug) {
    DigZone& first = OpenZone({2, 3});
    DugCell(first, WorldOf(first, {0, 0}));
    DugCell(first, WorldOf(first, {1, 2}));
    DigZone& again = OpenZone({2, 3});
    EXPECT_EQ(GridPositions(again), (std::vector<Vector2Int>{{0, 1}, {0, 2}, {1, 0}, {1, 1}}));
    // The grid in memory must come back along with the cells, since a dig saves the whole grid and
    // would otherwise drop the earlier digs.
    EXPECT_EQ(again.saveGrid(1, 2), true);
}

TEST_F(DigSave, AFieldWithoutIdIsNeverSavedAndComesBackWhole) {
    // A fully dug grid is planted under the prefix alone, so a zone that read it would open with
    // no cells.
    save.values["digzone_"] = "[[true,true,true],[true,true,true]]";
    DigZone& first = OpenZone({2, 3}, "");
    EXPECT_EQ(first.objs.size(), 6u);
    EXPECT_EQ(DugCell(first, WorldOf(first, {1, 1})), (Vector2Int{1, 1}));
    EXPECT_TRUE(first.saveGrid(1, 1));
    EXPECT_EQ(save.WritesOf("digzone_"), 0);
    DigZone& again = OpenZone({2, 3}, "");
    EXPECT_EQ(again.objs.size(), 6u);
}

TEST_F(DigSave, ASavedGridOfAnotherSizeIsIgnoredWithAWarning) {
    const char* const mismatched[] = {
        "[[true,true],[true,true]]",                             // rows too short
        "[[true,true,true]]",                                    // too few rows
        "[[true,true,true],[true,true,true],[true,true,true]]",  // too many rows
        "[]",
    };
    for (const char* saved : mismatched) {
        SCOPED_TRACE(saved);
        save.values.clear();
        save.values["digzone_field"] = saved;
        engine::LogCapture log;
        DigZone& zone = OpenZone({2, 3});
        const auto warned =
            std::count_if(log.lines().begin(), log.lines().end(), [](const engine::LogLine& l) {
                return l.level == engine::LogLevel::Warning &&
                       l.text.find("digzone_field") != std::string::npos;
            });
        EXPECT_EQ(warned, 1);
        EXPECT_EQ(zone.objs.size(), 6u);
        // The mismatched text stays in the store until the first dig, which replaces it with a
        // grid of the field's real size.
        EXPECT_EQ(save.values["digzone_field"], saved);
        DugCell(zone, WorldOf(zone, {0, 0}));
        EXPECT_EQ(save.values["digzone_field"], "[[true,false,false],[false,false,false]]");
    }
}

TEST_F(DigSave, AnUnreadableSavedGridStartsWhole) {
    save.values["digzone_field"] = R"({"dug":true})";
    DigZone& zone = OpenZone({2, 3});
    EXPECT_EQ(zone.objs.size(), 6u);
}

using DigDespawn = DigFixture;

TEST_F(DigDespawn, ADugCellShrinksAwayOverHalfASecondThenGoes) {
    DigZone& zone = OpenZone({1, 2});
    // This Ref does not keep the cell alive. It tests false once the cell is destroyed, which is
    // how the end of the shrink is seen below.
    const engine::Ref<DigRenderer> cell = zone.objs.front();
    ASSERT_TRUE(zone.Dig(cell->transform().position()));
    EXPECT_EQ(zone.objs.size(), 1u);
    engine.Step(kDt);
    engine.Step(kDt);
    ASSERT_TRUE(cell);
    // InQuint: halfway through time the cell has lost only 1/32 of its height.
    EXPECT_NEAR(cell->graphics->localScale().y, 1 - 1.0f / 32, 1e-4);
    EXPECT_FLOAT_EQ(cell->graphics->localScale().x, 1);
    engine.Step(kDt);
    ASSERT_TRUE(cell);
    engine.Step(kDt);
    EXPECT_FALSE(cell);
    ASSERT_EQ(zone.objs.size(), 1u);
    EXPECT_EQ(zone.objs.front()->gridPos, (Vector2Int{0, 1}));
}

TEST_F(DigDespawn, TheLastCellFinishesTheZone) {
    DigZone& zone = OpenZone({1, 2});
    EXPECT_TRUE(zone.Dig(WorldOf(zone, {0, 0})));
    EXPECT_FALSE(zone.IsFinished());
    EXPECT_TRUE(zone.Dig(WorldOf(zone, {0, 1})));
    // No frame has been stepped since the digs, so the zone counts as finished while its cells are
    // still shrinking.
    EXPECT_TRUE(zone.IsFinished());
}

// The authored soil cell, as a level would clone it.
TEST(SoilCellTemplate, ClonesShowOneOfFourLooksAndShrinkTheirOwnGraphics) {
    engine::Engine engine;
    game::RegisterGameTypes();
    engine.GetSubsystem<engine::ContentStore>().SetRoot(TROWEL_SOURCE_CONTENT_DIR);
    engine::GameObject* soil =
        engine.GetSubsystem<engine::ContentStore>().LoadTemplate("Templates/Soil/SoilCell");
    ASSERT_NE(soil, nullptr);
    engine::GameObject& clone = engine::Instantiate(*soil);
    auto* cell = clone.GetComponent<DigRenderer>();
    ASSERT_NE(cell, nullptr);
    ASSERT_EQ(cell->objs.size(), 4u);
    EXPECT_EQ(ShownLooks(*cell), 1);
    ASSERT_TRUE(cell->graphics);
    // The clone's references must lead into the clone itself. If graphics still pointed into the
    // template, a shrink would scale the template and not this cell.
    EXPECT_TRUE(cell->graphics->IsChildOf(clone.transform()));
    for (const auto& look : cell->objs) EXPECT_TRUE(look->transform().IsChildOf(*cell->graphics));
}

}  // namespace
