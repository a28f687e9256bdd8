/*
 * Checks the lookups of the item, level and stat catalogues on databases filled in memory, with no
 * content files and no engine started. The item and level tests write the public lists directly
 * and compare returned pointers with the addresses of list elements, so a list must not grow
 * between taking an address and comparing it. Random picks draw on the shared engine::Random
 * generator, whose state one test seeds and compares.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.hpp"
#include "game/data/item_database.hpp"
#include "game/data/level_database.hpp"
#include "game/data/stat_database.hpp"

using namespace DataObjects;
using namespace Quorvanta::GameName;

namespace {

Item MakeItem(std::string id, ItemType type) {
    Item item;
    item.Id = std::move(id);
    item.ItemType = type;
    return item;
}

TEST(ItemDatabase, LooksUpByLowerCaseIdInCatalogueOrder) {
    ItemDatabase db;
    // "Vase" and "VASE" are the same id once lowered, so the query "vase" must give the earlier
    // entry, index 1, and not the Bone at index 2.
    db.Items = {MakeItem("Soil", ItemType::Soil), MakeItem("Vase", ItemType::Relic),
                MakeItem("VASE", ItemType::Bone)};
    struct Case {
        const char* query;
        const Item* expected;
    };
    // Blanks around an id are not trimmed, and an empty query matches nothing.
    const Case cases[] = {{"SOIL", &db.Items[0]}, {"soil", &db.Items[0]}, {"vase", &db.Items[1]},
                          {" soil", nullptr},     {"soil ", nullptr},     {"", nullptr}};
    for (const auto& c : cases) EXPECT_EQ(db.GetItem(c.query), c.expected) << '"' << c.query << '"';
    EXPECT_EQ(db.GetItem("Soil")->ItemId(), "soil");
}

TEST(ItemDatabase, ASingleCandidateIsReturnedWithoutDrawing) {
    ItemDatabase db;
    db.Items = {MakeItem("Soil", ItemType::Soil), MakeItem("Can", ItemType::Trash)};
    engine::Random::InitState(42);
    // auto makes a copy of the generator, so the comparison below shows whether the call advanced
    // the shared one.
    auto before = engine::Random::Generator();
    EXPECT_EQ(db.GetRandomItemOfType(ItemType::Trash), &db.Items[1]);
    EXPECT_TRUE(before == engine::Random::Generator());
    EXPECT_EQ(db.GetRandomItemOfType(ItemType::Key), nullptr);
    // Growing the vector may move its elements, so from here on the test compares types and no
    // longer addresses.
    db.Items.push_back(MakeItem("Bottle", ItemType::Trash));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(db.GetRandomItemOfType(ItemType::Trash)->ItemType, ItemType::Trash);
}

TEST(LevelDatabase, LevelsAreZeroBasedAndFindListsExpandCounts) {
    LevelDatabase db;
    db.Levels.resize(3);
    // Counts of zero or less add nothing: 2 + 1 + 0 + 0 gives the three entries expected below.
    db.Levels[0].LevelItems = {{"VasePiece", 2}, {"Trash", 1}, {"Skipped", 0}, {"Negative", -3}};
    EXPECT_EQ(db.GetLevel(2), &db.Levels[2]);
    EXPECT_EQ(db.GetLevel(3), nullptr);
    EXPECT_EQ(db.GetLevel(-1), nullptr);
    EXPECT_FALSE(db.GetItemList(3).has_value());

    auto list = db.GetItemList(0);
    ASSERT_TRUE(list.has_value());
    // The order of a find list is random, so it is sorted before the comparison.
    std::sort(list->begin(), list->end());
    EXPECT_EQ(*list, (std::vector<std::string>{"Trash", "VasePiece", "VasePiece"}));
    // A level without items gives an empty list, whereas an index outside the catalogue gives no
    // list at all.
    auto empty = db.GetItemList(1);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST(LevelDatabase, EveryOrderOfAFindListCanOccur) {
    LevelDatabase db;
    db.Levels.resize(1);
    db.Levels[0].LevelItems = {{"A", 1}, {"B", 1}, {"C", 1}};
    std::set<std::vector<std::string>> orders;
    // Three distinct finds have 3! = 6 orders. The loop stops once all six have been seen; 400 is
    // the ceiling that keeps a broken shuffle from running forever.
    for (int i = 0; i < 400 && orders.size() < 6; ++i) orders.insert(*db.GetItemList(0));
    EXPECT_EQ(orders.size(), 6u);
}

TEST(StatDatabase, ExactIdsAndBonusInListOrder) {
    StatDatabase db;
    Stat walking;
    walking.StatId = "WalkingSpeed";
    walking.UpgradeTiers = {{10, 0.1f}, {20, 0.2f}};
    db.Stats = {walking};
    EXPECT_EQ(db.GetStat("WalkingSpeed").StatId, "WalkingSpeed");
    EXPECT_THROW(db.GetStat("walkingspeed"), StatNotFoundError);
    const Stat& s = db.GetStat("WalkingSpeed");
    EXPECT_EQ(s.UpgradeBonusValue(0), 0.0f);
    EXPECT_EQ(s.UpgradeBonusValue(-1), 0.0f);
    // The bonus is the sum of the tiers reached. Level 5 goes beyond the two tiers and so stays at
    // the full sum.
    EXPECT_EQ(s.UpgradeBonusValue(2), 0.1f + 0.2f);
    EXPECT_EQ(s.UpgradeBonusValue(5), 0.1f + 0.2f);
}

}  // namespace
