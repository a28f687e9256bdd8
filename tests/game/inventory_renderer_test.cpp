/*
 * Adds and removes finds on an inventory display and checks what comes of it: the order and height
 * of the entries, the variant each one shows and the stack written to the save. Open builds the
 * level and loads the backpack, so a test that needs a stored stack puts it in save.values first.
 * The entries run from the bottom of the stack at itemList[0] to the top at back(), and the two
 * helpers read height and variant from the live objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "game/support/level_fixture.hpp"

namespace {

using Renderer = LevelFixture;

float HeightOf(const DataObjects::RenderedItem& entry) {
    return entry.ItemTransform->localPosition().y;
}

// Null means that no variant is active, which is the expected answer for an index past the last
// variant.
engine::GameObject* ShownVariant(const DataObjects::RenderedItem& entry) {
    auto* item = entry.ItemTransform->gameObject().GetComponent<BackpackItem>();
    for (auto& variant : item->objs)
        if (variant->gameObject().activeSelf()) return &variant->gameObject();
    return nullptr;
}

TEST_F(Renderer, StacksEntriesByItemHeightAndClosesGaps) {
    Open(1);
    backpack->AddItem("soil", true, 0);
    backpack->AddItem("vasepiece", true, 0);
    backpack->AddItem("can", true, 0);
    ASSERT_EQ(backpack->itemList.size(), 3u);
    // An entry lies where the heights below it end: soil is 0.5 high and vasepiece 1.0, so can
    // lies at 1.5. Once soil is gone, the other two sink by its 0.5 to 0 and 1.0.
    EXPECT_FLOAT_EQ(HeightOf(backpack->itemList[0]), 0);
    EXPECT_FLOAT_EQ(HeightOf(backpack->itemList[1]), 0.5f);
    EXPECT_FLOAT_EQ(HeightOf(backpack->itemList[2]), 1.5f);
    backpack->RemoveItem("soil");
    EXPECT_FLOAT_EQ(HeightOf(backpack->itemList[0]), 0);
    EXPECT_FLOAT_EQ(HeightOf(backpack->itemList[1]), 1.0f);
}

TEST_F(Renderer, RemovesTheTopmostEntryOfAnId) {
    Open(1);
    backpack->AddItem("soil", true, 1);
    backpack->AddItem("key", true, 0);
    backpack->AddItem("soil", true, 2);
    // The two soil entries differ in their index, so the survivor tells which one went: index 1
    // stays at the bottom, index 2 is removed and key becomes the top item.
    backpack->RemoveItem("soil");
    ASSERT_EQ(backpack->itemList.size(), 2u);
    EXPECT_EQ(backpack->itemList[0].ItemIndex, 1);
    EXPECT_EQ(backpack->GetItem()->ItemId, "key");
    backpack->RemoveItem("Key");  // ids are compared exactly
    EXPECT_EQ(backpack->itemList.size(), 2u);
}

TEST_F(Renderer, RestoresTheStoredStackAndShowsEachVariant) {
    save.values["savedInventory_playerInventory"] =
        R"([{"Item1":"soil","Item2":2},{"Item1":"key","Item2":0}])";
    Open(1);
    ASSERT_EQ(backpack->itemList.size(), 2u);
    EXPECT_EQ(save.values["savedInventory_playerInventory"],
              R"([{"Item1":"soil","Item2":2},{"Item1":"key","Item2":0}])");
    // Variants rise 0.1 (Variant1), 0.2 (Variant3), 0.3 (Variant0), 0.4 (Variant2).
    EXPECT_EQ(ShownVariant(backpack->itemList[0])->name(), "Variant0");
    // Soil's height of 0.5 alone counts here; the rise of the variant it shows adds nothing to the
    // stack.
    EXPECT_FLOAT_EQ(HeightOf(backpack->itemList[1]), 0.5f);
    EXPECT_EQ(backpack->itemList[1].ItemTransform->gameObject().GetComponent<BackpackItem>()->currentItemId,
              "key");
}

// A stored stack longer than any shelf (an edited save) is cut to the limit with a warning
// naming its key; loading writes the stack at most once, whatever its length.
TEST_F(Renderer, AnOversizedStoredStackIsCutToTheLimitAndLoadsInOneWrite) {
    std::string stored = "[";
    // With a limit of 1000 this makes 1500 entries, the number the warning must give.
    for (size_t i = 0; i < InventoryRenderer::kMaxStoredItems + 500; ++i)
        stored += std::string(i ? "," : "") + R"({"Item1":"soil","Item2":1})";
    save.values["savedInventory_playerInventory"] = stored + "]";
    engine::LogCapture log;
    Open(1);
    EXPECT_EQ(backpack->itemList.size(), InventoryRenderer::kMaxStoredItems);
    EXPECT_TRUE(log.Contains("Stored stack savedInventory_playerInventory holds 1500 items, more than a shelf "
                             "can hold; keeping the first 1000"));
    EXPECT_EQ(save.WritesOf("savedInventory_playerInventory"), 1);
    // The height must cover the kept entries alone: 1000 soils of 0.5 make 500, not the 750 of the
    // stored stack.
    EXPECT_FLOAT_EQ(backpack->savedYPos, 0.5f * static_cast<float>(InventoryRenderer::kMaxStoredItems));
}

TEST_F(Renderer, VariantsAreChosenBottomToTopAndOutOfRangeHidesAll) {
    Open(1);
    struct Case {
        int index;
        const char* shown;
    };
    // The index follows the rise of the variants, not the digit in their names: 0 is Variant1 at
    // 0.1, 3 is Variant2 at 0.4, and 4 is one past the last.
    for (const Case c : {Case{0, "Variant1"}, Case{3, "Variant2"}, Case{4, nullptr}}) {
        backpack->AddItem("soil", true, c.index);
        engine::GameObject* shown = ShownVariant(backpack->itemList.back());
        if (c.shown == nullptr) {
            EXPECT_EQ(shown, nullptr);
        } else {
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->name(), c.shown);
            // The chosen variant is brought down to the base of its item, so its own rise must not
            // leave it floating.
            EXPECT_FLOAT_EQ(shown->transform().localPosition().y, 0);
        }
    }
}

TEST_F(Renderer, UnactivatedEntriesUseTheLevelPieceCount) {
    Open(1);
    level->SetLevelPieces(3);
    // With false as the second argument the passed index 0 is not used; the entry takes the
    // level's piece count of 3.
    backpack->AddItem("soil", false, 0);
    EXPECT_EQ(backpack->itemList.back().ItemIndex, 3);
}

TEST_F(Renderer, AnUnstoredRendererNeverTouchesTheStore) {
    Open(1);
    engine::GameObject& shelf = engine::GameObject::Create("Shelf");
    auto& renderer = shelf.AddComponent<InventoryRenderer>();
    renderer.saveId = "shelf";
    renderer.Construct(level, &items, &save);
    // Opening the level may have written already, so only the difference counts. The renderer has
    // a store and an id, but saveInventory keeps its default.
    const size_t writes = save.writes.size();
    renderer.AddItem("key", true, 0);
    renderer.RemoveItem("key");
    EXPECT_EQ(save.writes.size(), writes);
    EXPECT_FALSE(save.HasKey("savedInventory_shelf"));
}

}  // namespace
