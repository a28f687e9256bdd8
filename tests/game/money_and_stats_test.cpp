/*
 * Checks how money and stat upgrades work together on an in-memory save. GameManager keeps the
 * balance under "Money" and StatManager keeps the bought tiers under "statTiers"; an upgrade goes
 * through both and must save them as one batch. Tests call Construct to connect the two, after
 * putting values in the save if they need a stored state, and then watch the save and the change
 * callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/support/memory_save_system.hpp"

using namespace DataObjects;

namespace {

struct MoneyAndStats : ::testing::Test {
    MoneyAndStats() {
        Stat capacity;
        capacity.StatId = "CarryingCapacity";
        capacity.BaseValue = 5;
        // Each tier is a price and a bonus: 10, 20 and 40 coins, adding 1 each time. The second
        // stat has no tiers, so it counts as fully upgraded from the start.
        capacity.UpgradeTiers = {{10, 1}, {20, 1}, {40, 1}};
        Stat flat;
        flat.StatId = "Flat";
        stats.Stats = {capacity, flat};
        auto& go = engine::GameObject::Create("Services");
        game = &go.AddComponent<GameManager>();
        statManager = &go.AddComponent<StatManager>();
    }
    // Separate from the constructor so that a test can fill the save before the managers are
    // connected to it.
    void Construct() {
        game->Construct(&save, statManager);
        statManager->Construct(&save, game, &stats);
    }

    engine::Engine engine;
    MemorySaveSystem save;
    Quorvanta::GameName::StatDatabase stats;
    GameManager* game = nullptr;
    StatManager* statManager = nullptr;
};

TEST_F(MoneyAndStats, MoneyLivesInTheStoreAndRefusalsChangeNothing) {
    Construct();
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(engine::Time::sleepTimeout(), engine::Time::NeverSleep);
    std::vector<int> seen;
    game->OnMoneyChanged.Add([&](int money) { seen.push_back(money); });
    EXPECT_EQ(game->Money(), 0);
    EXPECT_FALSE(game->RemoveMoney(1));
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(save.HasKey("Money"));

    game->AddMoney(30);
    EXPECT_EQ(save.values["Money"], "30");
    save.values["Money"] = "12";  // another writer: no cached copy
    EXPECT_TRUE(game->RemoveMoney(12));
    EXPECT_EQ(game->Money(), 0);
    // One call per real change. The refused removal at the start leaves no entry.
    EXPECT_EQ(seen, (std::vector<int>{30, 0}));
    EXPECT_EQ(game->MaxCarry(), 1);
}

TEST_F(MoneyAndStats, TiersAreBoughtInOrderUntilMoneyOrTiersRunOut) {
    Construct();
    // 35 pays for the first two tiers: 35 - 10 = 25, then 25 - 20 = 5, which is short of the 40
    // for the third.
    game->SetMoney(35);
    EXPECT_TRUE(statManager->CanUpgrade("CarryingCapacity"));
    EXPECT_TRUE(statManager->UpgradeStat("CarryingCapacity"));
    EXPECT_EQ(game->Money(), 25);
    EXPECT_EQ(statManager->GetSimpleStat("CarryingCapacity").Tier, 1);
    EXPECT_EQ(statManager->GetPrice("CarryingCapacity"), 20);
    EXPECT_TRUE(statManager->UpgradeStat("CarryingCapacity"));
    EXPECT_EQ(game->Money(), 5);
    EXPECT_FALSE(statManager->CanUpgrade("CarryingCapacity"));
    EXPECT_FALSE(statManager->UpgradeStat("CarryingCapacity"));
    EXPECT_EQ(save.values["statTiers"], R"({"CarryingCapacity":2})");
    // Each purchase writes its price and its tier together.
    EXPECT_EQ(save.batches,
              (std::vector<std::vector<std::string>>{{"Money", "statTiers"}, {"Money", "statTiers"}}));
    const SimpleStat s = statManager->GetSimpleStat("CarryingCapacity");
    EXPECT_EQ(s.BaseValue, 5);
    EXPECT_EQ(s.BonusValue, 2);

    EXPECT_TRUE(statManager->IsMax("Flat"));
    EXPECT_FALSE(statManager->CanUpgrade("Flat"));
    EXPECT_EQ(statManager->GetSimpleStat("Flat").Tier, 0);
    EXPECT_EQ(statManager->GetSimpleStat("Flat").BonusValue, 0);
}

TEST_F(MoneyAndStats, MoneyCallbackSeesTheOldTierAndStatsCallbackTheNew) {
    Construct();
    game->SetMoney(100);
    // Minus one is no valid tier, so a callback that was never called cannot pass for tier 0.
    int tierAtMoney = -1;
    int tierAtStats = -1;
    game->OnMoneyChanged.Add([&](int) { tierAtMoney = statManager->GetSimpleStat("CarryingCapacity").Tier; });
    statManager->OnStatsChanged.Add(
        [&] { tierAtStats = statManager->GetSimpleStat("CarryingCapacity").Tier; });
    statManager->UpgradeStat("CarryingCapacity");
    // Money is announced first, while the stat still reads tier 0; listeners that need the new
    // tier must use OnStatsChanged.
    EXPECT_EQ(tierAtMoney, 0);
    EXPECT_EQ(tierAtStats, 1);
}

TEST_F(MoneyAndStats, StoredTiersSurviveAndAShortenedCatalogueReadsAsMaximum) {
    // Tier 9 is beyond the three that exist, so it reads as tier 3 with a bonus of 3. "Gone" has a
    // stored tier but no entry in the catalogue, and asking for it throws.
    save.values["statTiers"] = R"({"CarryingCapacity":9,"Gone":1})";
    Construct();
    EXPECT_TRUE(statManager->IsMax("CarryingCapacity"));
    EXPECT_EQ(statManager->GetSimpleStat("CarryingCapacity").Tier, 3);
    EXPECT_EQ(statManager->GetSimpleStat("CarryingCapacity").BonusValue, 3);
    EXPECT_THROW(statManager->GetSimpleStat("Gone"), Quorvanta::GameName::StatNotFoundError);
}

TEST_F(MoneyAndStats, DeveloperUpgradeKeyIgnoresAMissingStat) {
    Construct();
    game->SetMoney(100);
    engine::Input::TapKey(engine::KeyCode::U);
    engine.Step(1.0f / 60);
    // The capacity stat could be afforded with 100 coins, so an unchanged balance shows that the
    // key does not fall back to another stat.
    EXPECT_EQ(game->Money(), 100);

    Stat loading;
    loading.StatId = "player_loading_speed";
    loading.UpgradeTiers = {{7, 0.5f}};
    // Added after Construct: the manager holds a pointer to this catalogue and finds the new stat
    // without being connected again.
    stats.Stats.push_back(loading);
    engine::Input::TapKey(engine::KeyCode::U);
    engine.Step(1.0f / 60);
    // The one tier costs 7, so 100 becomes 93.
    EXPECT_EQ(game->Money(), 93);
}

}  // namespace
