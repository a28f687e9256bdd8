#include <gtest/gtest.h>

#include "framework/save/save_system_json.hpp"
#include "game/support/level_fixture.hpp"
#include "game/support/scratch_data_dir.hpp"

// The level lifecycle, money, tiers and backpack on the real save store in a scratch
// directory, across restarts of the game (a new store read from the same files).
namespace {

class ProgressRestart : public LevelFixture {
protected:
    // Starts the game on a store read from disk, with the level scene's services.
    void Start(int buildIndex) {
        _store = std::make_unique<Quorvanta::Lite::Utils::SaveSystemJson>("SaveData", true, nullptr);
        Open(buildIndex, true, *_store);
        engine.Step(1.0f / 60);
    }

    // A belt into a display, kept or not.
    ConveyorSystem& MakeBelt(const std::string& name, bool keptDisplay) {
        auto& display = engine::GameObject::Create(name + "Display").AddComponent<InventoryRenderer>();
        display.saveInventory = keptDisplay;
        display.saveId = keptDisplay ? "cleanerOutput" : "";
        display.Construct(level, &items, _store.get());
        return MakeHoldingBelt(name, *_store, &display);
    }

    ScratchDataDir _dir{"trowel-progress-"};
    std::unique_ptr<Quorvanta::Lite::Utils::SaveSystemJson> _store;
};

TEST_F(ProgressRestart, MoneyTiersFindsAndBackpackSurviveARestart) {
    Start(1);
    game->AddMoney(35);
    ASSERT_TRUE(statManager->UpgradeStat("CarryingCapacity"));
    const std::string first = level->PopAvailableItem();
    ASSERT_TRUE(level->AddItemToInventory("Soil", 2, 1));
    ASSERT_TRUE(level->AddItemToInventory(first, 1, 0));
    const size_t findsLeft = level->availableItemsForLevel.size();

    Start(1);
    EXPECT_EQ(game->Money(), 25);
    EXPECT_EQ(statManager->GetSimpleStat("CarryingCapacity").Tier, 1);
    EXPECT_EQ(level->maxCapacity, 6);
    EXPECT_EQ(level->availableItemsForLevel.size(), findsLeft);
    EXPECT_EQ(level->InventoryCount(), 3);
    EXPECT_EQ(backpack->itemList.size(), 3u);
    // The first-find rule applied once per game: now finds come from the end of the list.
    ASSERT_FALSE(level->availableItemsForLevel.empty());
    const std::string last = level->availableItemsForLevel.back();
    EXPECT_EQ(level->PopAvailableItem(), last);
}

TEST_F(ProgressRestart, ACompletedLevelClearsTheBackpackAndTheNextStartOpensTheNextLevel) {
    Start(1);
    ASSERT_TRUE(level->AddItemToInventory("Key", 1, 0));
    donateZone->complete = true;
    level->CompleteLevel();
    engine.Step(1.0f / 60);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 2);

    // The boot scene opens level 1 again; the stored level sends the player on.
    Start(1);
    engine.Step(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 2);
    Start(2);
    EXPECT_EQ(level->InventoryCount(), 0);
    EXPECT_TRUE(backpack->itemList.empty());
}

TEST_F(ProgressRestart, FindsRidingTheCleanBeltWhenTheGameEndsRideAgainAfterARestart) {
    for (auto& item : items.Items) item.staticTemplate->AddComponent<ConveyorTransportable>();
    Start(1);
    ConveyorSystem* clean = &MakeBelt("CleanBelt", true);
    ConveyorSystem* trash = &MakeBelt("TrashBelt", false);
    ASSERT_TRUE(clean->InsertItem("VasePiece"));
    ASSERT_TRUE(trash->InsertItem("Can"));
    engine.Step(1.0f);

    Start(1);
    clean = &MakeBelt("CleanBelt", true);
    trash = &MakeBelt("TrashBelt", false);
    ASSERT_EQ(clean->ItemsOnBelt().size(), 1u);
    EXPECT_TRUE(trash->ItemsOnBelt().empty());  // trash is not worth keeping
    EXPECT_EQ(level->levelPieces(), 1);         // counted once, when it was cleaned
    for (int frame = 0; frame < 3; ++frame) engine.Step(1.0f);
    EXPECT_TRUE(clean->ItemsOnBelt().empty());

    // Arrived: on the shelf, no longer on the belt, in the file as well.
    Start(1);
    clean = &MakeBelt("CleanBelt", true);
    EXPECT_TRUE(clean->ItemsOnBelt().empty());
    ASSERT_EQ(clean->inventoryRenderer->itemList.size(), 1u);
    EXPECT_EQ(clean->inventoryRenderer->itemList[0].ItemId, "vasepiece");
    EXPECT_EQ(clean->inventoryRenderer->itemList[0].ItemIndex, 0);
}

}  // namespace
