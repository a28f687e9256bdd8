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

}  // namespace
