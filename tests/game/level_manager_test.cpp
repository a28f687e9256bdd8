/*
 * Opens levels on a prepared save and follows them through start, finds, completion, money,
 * unlockables and the backpack. Values that the level should load go into the save or the
 * catalogues before Open; after that the tests call the level manager and compare its state with
 * the stored text. A requested scene change and the restoring of the backpack take effect only in
 * a later engine step, so several tests check before and after one. The fixture's started and
 * completed lists record the level reports, and its save records the writes in order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "game/support/level_fixture.hpp"
#include "game/unlockables/unlockable_base.hpp"

using DataObjects::UnlockableState;

namespace {

constexpr float kDt = 1.0f / 60;

using LevelStart = LevelFixture;

TEST_F(LevelStart, FreshSaveStartsTheOpenLevelWithoutWritingIt) {
    Open(1);
    EXPECT_FALSE(save.HasKey("currentLevel"));
    EXPECT_EQ(started, (std::vector<std::string>{"1"}));
    ASSERT_NE(level->currentLevel, nullptr);
    EXPECT_EQ(level->currentLevel->CollectableId, "VasePiece");
    EXPECT_EQ(level->donateZone.get(), donateZone);
    EXPECT_EQ(level->availableItemsForLevel.size(), 3u);
    EXPECT_FALSE(save.HasKey("itemlist_1"));  // shuffled anew until a find is taken
}

TEST_F(LevelStart, StoredLevelRedirectsAfterTheOpenSceneStarted) {
    save.SetValue<int>("currentLevel", 3);
    Open(1);
    EXPECT_EQ(started, (std::vector<std::string>{"1"}));
    // Open only asks for the stored level. Scene 1 stays active and reports its start, and the
    // change happens in the next step.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 1);
    engine.Step(kDt);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 3);
}

TEST_F(LevelStart, RefusedRequestsLogAndKeepTheScene) {
    struct Case {
        int index;
        const char* warning;
    };
    // The valid levels are 1 to 3, so the cases are the scene before the first level, the number
    // after the last and a negative one.
    for (const Case c :
         {Case{0, "Level not found: 0"}, Case{4, "Level not found: 4"}, Case{-1, "Level not found: -1"}}) {
        // The save is shared by all cases, so what the previous round stored has to go.
        save.values.clear();
        engine::LogCapture log;
        save.SetValue<int>("currentLevel", c.index);
        Open(2);
        EXPECT_TRUE(log.Contains(c.warning)) << c.index;
        EXPECT_TRUE(log.Contains("4")) << "scene count line";
        // The refused number stays in the save as it was; refusing does not repair it.
        EXPECT_EQ(save.values["currentLevel"], std::to_string(c.index));
        engine.Step(kDt);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 2);
    }
}

TEST_F(LevelStart, ASceneWithoutACatalogueLevelRunsWithoutOne) {
    // Scene 2 takes its level from catalogue index 1. With a single entry left, that index is
    // missing, and it is the number the warning gives.
    levels.Levels.resize(1);
    engine::LogCapture log;
    Open(2, false);
    EXPECT_TRUE(log.Contains("No level found: 1"));
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(level->currentLevel, nullptr);
    EXPECT_FALSE(level->IsLevelCompleted());
}

TEST_F(LevelStart, FirstFindOfAGameIsTheCollectableThenFindsComeFromTheEnd) {
    // The collectable stands at both ends, so the stored rest shows which one was taken: the first
    // find removes the front one and leaves Trash, VasePiece. Later finds come off the end, first
    // VasePiece and then Trash.
    save.SetValue("itemlist_1", std::vector<std::string>{"VasePiece", "Trash", "VasePiece"});
    Open(1);
    EXPECT_EQ(level->PopAvailableItem(), "VasePiece");
    EXPECT_EQ(save.values["itemlist_1"], R"(["Trash","VasePiece"])");
    // The flag belongs to the whole save, not to a level, which is why level 2 starts straight
    // from the end of its list.
    EXPECT_EQ(save.values["firstItem"], "true");
    EXPECT_EQ(level->PopAvailableItem(), "VasePiece");
    EXPECT_EQ(level->PopAvailableItem(), "Trash");

    save.SetValue("itemlist_2", std::vector<std::string>{"BonePiece", "Trash"});
    Open(2);
    EXPECT_EQ(level->PopAvailableItem(), "Trash");  // the first-find rule holds once per game
}

TEST_F(LevelStart, CompletionReportsClearsTheBackpackAndLoadsTheNextLevel) {
    Open(1);
    int callbacks = 0;
    level->OnLevelCompleted.Add([&] { ++callbacks; });
    save.SetValue("inventory", std::string("x"));
    // The exhibit is not complete yet, so the call must do nothing: no event, no report and no key
    // removed.
    level->CompleteLevel();
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(save.HasKey("inventory"));

    donateZone->complete = true;
    level->CompleteLevel();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(completed, (std::vector<std::string>{"1"}));
    // A leading minus marks a removed key. The shelf and backpack stacks and the inventory go
    // first and the new level number is written last, so the next level does not start with the
    // finds of this one.
    const std::vector<std::string> tail(save.writes.end() - 4, save.writes.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{"-savedInventory_cleanerOutput", "-savedInventory_playerInventory",
                                        "-inventory", "currentLevel"}));
    engine.Step(kDt);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 2);
}

TEST_F(LevelStart, CompletingTheLastLevelKeepsItOpen) {
    Open(3);
    donateZone->complete = true;
    engine::LogCapture log;
    // Completion is reported before the next level is asked for. The refusal of level 4 therefore
    // costs the player nothing but the scene change.
    level->CompleteLevel();
    EXPECT_EQ(completed, (std::vector<std::string>{"3"}));
    EXPECT_TRUE(log.Contains("Level not found: 4"));
    engine.Step(kDt);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 3);
}

TEST_F(LevelStart, CollectingTheWaitingMoneyCreditsAndClearsItInOneWrite) {
    Open(1);
    level->AddMoneyToCollect(40);
    // Drops the batches made so far, so that only the one from collecting is compared.
    save.batches.clear();
    level->CollectMoney();
    // Both keys must be in the same batch. In two writes, an interruption between them could leave
    // the money credited and still waiting, or cleared and never credited.
    EXPECT_EQ(save.batches, (std::vector<std::vector<std::string>>{{"Money", "moneyToCollect"}}));
    EXPECT_EQ(game->Money(), 40);
}

TEST_F(LevelStart, MoneyToCollectIsHandedOverOnceAndDeveloperKeysWork) {
    Open(1);
    int changes = 0;
    level->OnCollectMoneyChanged.Add([&] { ++changes; });
    // With nothing waiting, collecting must not raise the event.
    level->CollectMoney();
    EXPECT_EQ(changes, 0);
    engine::Input::TapKey(engine::KeyCode::M);
    engine.Step(kDt);
    EXPECT_EQ(level->moneyToCollect(), 100);
    level->CollectMoney();
    EXPECT_EQ(game->Money(), 100);
    EXPECT_EQ(level->moneyToCollect(), 0);
    // One change comes from the 100 added by the M key and one from collecting them.
    EXPECT_EQ(changes, 2);
    engine::Input::TapKey(engine::KeyCode::Alpha2);
    // Two steps are needed: one to read the key and ask for the scene, another for the scene to
    // become active.
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), 2);
    EXPECT_EQ(save.values["currentLevel"], "2");
}

// Adds nothing, so the tests see the state handling of the base class alone.
class TestUnlockable : public UnlockableBase {};

TEST_F(LevelStart, UnlockablesRegisterRestoreAndStoreTheirStates) {
    save.SetValue("UnlockableStates", Quorvanta::Lite::Utils::OrderedDictionary<std::string, UnlockableState>{
                                          {"bought", UnlockableState::Unlocked}});
    Open(1);
    auto make = [](const std::string& id, UnlockableState defaultState) -> TestUnlockable& {
        auto& u = engine::GameObject::Create(id).AddComponent<TestUnlockable>();
        u.unlockableId = id;
        u.defaultState = defaultState;
        return u;
    };
    TestUnlockable& fresh = make("fresh", UnlockableState::Hidden);
    TestUnlockable& bought = make("bought", UnlockableState::Locked);
    level->AddUnlockable(fresh);
    level->AddUnlockable(bought);
    // States are stored as numbers: Unlocked is 0, Locked 1 and Hidden 2. The known entry keeps
    // its place and its stored state although its default is Locked; the new one is appended with
    // its default.
    EXPECT_EQ(save.values["UnlockableStates"], R"({"bought":0,"fresh":2})");
    EXPECT_EQ(bought.GetState(), UnlockableState::Unlocked);
    EXPECT_EQ(bought.OnStateChanged.count(), 0);

    fresh.SetUnlockState(UnlockableState::Locked);
    EXPECT_EQ(save.values["UnlockableStates"], R"({"bought":0,"fresh":1})");
    fresh.SetUnlockState(UnlockableState::Unlocked);
    EXPECT_EQ(save.values["UnlockableStates"], R"({"bought":0,"fresh":0})");
    EXPECT_TRUE(level->IsUnlocked("fresh"));

    engine::LogCapture log;
    // A second object with a registered id is refused with a warning, and the id still leads to
    // the first object.
    TestUnlockable& twin = make("fresh", UnlockableState::Locked);
    level->AddUnlockable(twin);
    EXPECT_TRUE(log.Contains("Unlockable fresh already exists!"));
    EXPECT_EQ(level->GetUnlockable("fresh"), &fresh);
    // IsUnlocked answers quietly for an unknown id, while GetUnlockable warns. The log keeps
    // everything since its creation, so the check for silence has to come before the call that
    // warns.
    EXPECT_FALSE(level->IsUnlocked("ghost"));
    EXPECT_FALSE(log.Contains("does not exist"));
    EXPECT_EQ(level->GetUnlockable("ghost"), nullptr);
    EXPECT_TRUE(log.Contains("Unlockable ghost does not exist!"));
}

using Backpack = LevelFixture;

TEST_F(Backpack, CapacityFollowsTheStatRoundingHalvesToEven) {
    Open(1);
    EXPECT_EQ(level->maxCapacity, 5);
    // Pays for the two upgrades below.
    game->SetMoney(100);
    statManager->UpgradeStat("CarryingCapacity");  // 5.5 -> 6
    EXPECT_EQ(level->maxCapacity, 6);
    statManager->UpgradeStat("CarryingCapacity");  // 6.5 -> 6
    EXPECT_EQ(level->maxCapacity, 6);
}

TEST_F(Backpack, AddsUpToCapacityAndKeepsTrashApart) {
    Open(1);
    int changes = 0;
    level->OnInventoryChanged.Add([&] { ++changes; });
    // Room is checked once per call, before adding: 4 is below 5, so the next call may add all 3
    // and end at 7. From then on the backpack is full.
    EXPECT_TRUE(level->AddItemToInventory("Soil", 4, 1));
    EXPECT_TRUE(level->AddItemToInventory("VASEPIECE", 3, 0));  // 4 of 5: one call may overshoot
    EXPECT_EQ(level->InventoryCount(), 7);
    EXPECT_TRUE(level->InventoryFull());
    EXPECT_EQ(backpack->itemList.size(), 7u);
    EXPECT_EQ(save.values["inventory"], R"({"soil":4,"vasepiece":3})");
    // Taken as the base for the refused add, which must not write the unchanged inventory again.
    const int writes = save.WritesOf("inventory");

    engine::LogCapture log;
    EXPECT_FALSE(level->AddItemToInventory("Soil", 1, 0));
    EXPECT_TRUE(log.Contains("Inventory full"));
    EXPECT_EQ(save.WritesOf("inventory"), writes);

    // Taking the last piece removes the id from the stored text instead of leaving it at zero.
    // Asking for 5 of the 4 soils fails as a whole and takes none.
    EXPECT_TRUE(level->RemoveItemFromInventory("vasepiece", 3));
    EXPECT_EQ(save.values["inventory"], R"({"soil":4})");
    EXPECT_FALSE(level->RemoveItemFromInventory("soil", 5));
    EXPECT_TRUE(level->HasItemInInventory("SOIL", 4));
    EXPECT_EQ(backpack->itemList.size(), 4u);

    changes = 0;
    // Trash goes to a list of its own, so it neither counts towards the capacity nor raises the
    // change event nor alters the stored inventory.
    EXPECT_TRUE(level->AddItemToInventory("Can", 1, 0));
    EXPECT_EQ(level->LevelTrash, (std::vector<std::string>{"can"}));
    EXPECT_EQ(level->InventoryCount(), 4);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(save.values["inventory"], R"({"soil":4})");

    EXPECT_FALSE(level->AddItemToInventory("Mystery", 1, 0));
    EXPECT_TRUE(log.Contains("Item not found: mystery"));
}

// A hand-edited save or catalogue may hold any number; counts and money stop at the int limit.
TEST_F(Backpack, CountsCapacityAndMoneyToCollectStopAtTheIntLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Far beyond the int range, where a plain conversion from float is undefined in C++; the
    // capacity has to be limited before it is converted.
    stats.Stats[0].BaseValue = 1e30f;
    // Together the two counts exceed the int range by 5, so the total must stop at the limit
    // rather than wrap to a negative number.
    save.values["inventory"] = R"({"soil":2147483647,"key":5})";
    save.SetValue<int>("moneyToCollect", kMax - 1);
    save.SetValue<int>("Money", kMax - 1);
    Open(1);
    EXPECT_EQ(level->maxCapacity, kMax);
    engine.Step(kDt);
    EXPECT_EQ(level->InventoryCount(), kMax);
    EXPECT_FALSE(level->AddItemToInventory("Soil", 1, 0));
    // Only the total is capped; the single counts stay exact, so taking 5 keys and then all the
    // soil ends at zero.
    EXPECT_TRUE(level->RemoveItemFromInventory("key", 5));
    EXPECT_TRUE(level->RemoveItemFromInventory("soil", kMax));
    EXPECT_EQ(level->InventoryCount(), 0);
    // Adds the limit to a sum that is already one below it. Collecting then does the same to the
    // player's money, which also starts one below.
    level->AddMoneyToCollect(kMax);
    EXPECT_EQ(level->moneyToCollect(), kMax);
    level->CollectMoney();
    EXPECT_EQ(game->Money(), kMax);
    EXPECT_EQ(level->moneyToCollect(), 0);
}

TEST_F(Backpack, IsEmptyUntilItsFirstFrameThenRestored) {
    save.values["inventory"] = R"({"soil":2,"key":1})";
    Open(1);
    int changes = 0;
    level->OnInventoryChanged.Add([&] { ++changes; });
    EXPECT_EQ(level->InventoryCount(), 0);
    engine.Step(kDt);
    EXPECT_EQ(level->InventoryCount(), 3);
    // The whole restore raises one event, not one for each of the two ids or three pieces.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(level->HasItemInInventory("Key", 1));
}

}  // namespace
