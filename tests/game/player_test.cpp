/*
 * Drives the player controller through zones and checks its action countdown, walking speed,
 * backpack and animator flags. The fixture builds the player with its movement and animator, and a
 * test makes a zone, enters it by calling the trigger handlers directly, and steps the engine.
 * While the player stands in a working zone, the frames run the countdown down; at zero the zone's
 * action happens and the countdown restarts from the action speed. Backpack contents are read
 * through the level, which the player and the tests share.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/media/animator.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/player/player.hpp"
#include "game/player/player_animator.hpp"
#include "game/player/player_movement.hpp"
#include "game/support/dig_level_fixture.hpp"
#include "game/zones/clean_zone.hpp"
#include "game/zones/pickup_zone.hpp"

// The player controller on level 1's services, with zones entered through their trigger
// volumes as the physics would report them.
namespace {

constexpr float kDt = 0.125f;  // exact in binary, so countdowns end on a frame

class PlayerTest : public DigLevelFixture {
protected:
    PlayerTest() {
        stats.Stats.push_back(Stat("ActionSpeed", 1.0f, 0.25f));
        stats.Stats.push_back(Stat("WalkingSpeed", 4.0f, 0.5f));
        Open(1);
        engine::GameObject& object = engine::GameObject::Create("Player");
        movement = &object.AddComponent<PlayerMovement>();
        movement->Construct(game);
        engine::GameObject& rig = engine::GameObject::Create("Rig");
        rig.transform().SetParent(&object.transform());
        animation = &rig.AddComponent<engine::Animator>();
        animator = &object.AddComponent<PlayerAnimator>();
        animator->animator = *animation;
        player = &object.AddComponent<Player>();
        player->animator = *animator;
        player->Construct(game, level, &items, statManager, nullptr, &save);
    }

    // The bonus is a fraction of the base, and its direction depends on the stat: one tier takes
    // WalkingSpeed from 4 to 4 * 1.5 = 6, and ActionSpeed from 1 to 0.75.
    static DataObjects::Stat Stat(const std::string& id, float base, float tierBonus) {
        DataObjects::Stat stat;
        stat.StatId = id;
        stat.BaseValue = base;
        stat.UpgradeTiers = {{0, tierBonus}};
        return stat;
    }

    // A zone of `T` with its trigger volume on the same object.
    template <class T>
    T& MakeZone(const std::string& name, ZoneType type) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.SetTag("Zone");
        auto& volume = object.AddComponent<engine::BoxCollider>();
        volume.isTrigger = true;
        T& zone = object.AddComponent<T>();
        zone.zoneType = type;
        return zone;
    }

    // Needs a BoxCollider on the zone's own object. MakeZone adds one; a zone made in another way
    // must be given one before Enter or Leave.
    static engine::Collider& VolumeOf(ZoneBase& zone) { return *zone.GetComponent<engine::BoxCollider>(); }
    void Enter(ZoneBase& zone) { player->OnTriggerEnter(VolumeOf(zone)); }
    void Leave(ZoneBase& zone) { player->OnTriggerExit(VolumeOf(zone)); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    int Soil() const { return level->HasItemInInventory("Soil", 1) ? CountOf("Soil") : 0; }
    // Finds the count by asking for one more until the level says no: with three held, 1, 2 and 3
    // succeed and 4 fails, giving 3.
    int CountOf(const std::string& id) const {
        int n = 0;
        while (level->HasItemInInventory(id, n + 1)) ++n;
        return n;
    }
    bool Shovel() const { return animation->GetBool("Shovel"); }

    PlayerMovement* movement = nullptr;
    engine::Animator* animation = nullptr;
    PlayerAnimator* animator = nullptr;
    Player* player = nullptr;
};

TEST_F(PlayerTest, TheCountdownStartsAtOneSecondThenRunsForTheActionSpeedAndDropsItsOvershoot) {
    EXPECT_FLOAT_EQ(player->actionSpeed, 1.0f);  // base 1 with no tier bought
    ASSERT_TRUE(statManager->UpgradeStat("ActionSpeed"));
    EXPECT_FLOAT_EQ(player->actionSpeed, 0.75f);
    // The upgrade changes the action speed but not the countdown already running.
    EXPECT_FLOAT_EQ(player->actionTimer(), 1.0f);

    CleanZone& clean = MakeZone<CleanZone>("Clean", ZoneType::Clean);
    clean.Construct(&items);
    ASSERT_TRUE(level->AddItemToInventory("Soil", 3, 0));
    Enter(clean);
    // Seven frames are 0.875 s, one frame short of the first action.
    Frames(7);
    EXPECT_EQ(Soil(), 3);
    Frames(1);  // 1 s: the creation value, not the action speed
    EXPECT_EQ(Soil(), 2);
    EXPECT_FLOAT_EQ(player->actionTimer(), 0.75f);
    // The new countdown of 0.75 s takes six frames, so after five nothing more is consumed.
    Frames(5);  // 0.625 s
    EXPECT_EQ(Soil(), 2);
    Frames(1);  // 0.75 s, overshoot 0.125 dropped
    EXPECT_EQ(Soil(), 1);
    EXPECT_FLOAT_EQ(player->actionTimer(), 0.75f);
}

TEST_F(PlayerTest, APassiveZoneHoldsTheCountdownFullAndLeavingAZoneCarriesWhatIsLeftIntoTheNext) {
    ZoneBase& drop = MakeZone<ZoneBase>("Drop", ZoneType::Drop);
    PickupZone& pickup = MakeZone<PickupZone>("Pickup", ZoneType::Pickup);
    CleanZone& clean = MakeZone<CleanZone>("Clean", ZoneType::Clean);
    clean.Construct(&items);

    engine::LogCapture log;
    Enter(drop);
    Frames(3);
    EXPECT_FLOAT_EQ(player->actionTimer(), player->actionSpeed);
    // The zone is handled on each frame and not once per countdown, hence three messages for three
    // frames.
    EXPECT_EQ(log.Count("No action"), 3);
    Leave(drop);

    Enter(pickup);
    Frames(5);  // 0.375 s left
    Leave(pickup);
    Frames(4);  // outside, the countdown is not touched
    EXPECT_FLOAT_EQ(player->actionTimer(), 0.375f);
    ASSERT_TRUE(level->AddItemToInventory("Soil", 2, 0));
    Enter(clean);
    // The carried 0.375 s is three frames: two leave 0.125 s, and the third cleans. A countdown
    // restarted on entry would need eight.
    Frames(2);
    EXPECT_EQ(Soil(), 2);
    Frames(1);
    EXPECT_EQ(Soil(), 1);
}

TEST_F(PlayerTest, WalkingIsSlowerOnSoilAndFullSpeedAgainOnceTheLastCellIsDug) {
    EXPECT_FLOAT_EQ(player->defaultSpeed(), 4.0f);
    ASSERT_TRUE(statManager->UpgradeStat("WalkingSpeed"));
    EXPECT_FLOAT_EQ(player->defaultSpeed(), 6.0f);
    EXPECT_FLOAT_EQ(movement->speed, 6.0f);

    // Away from the origin, where the player's cached target cell starts.
    DigZone& field = MakeDigZone({1, 1}, "field", {3, 0, 3});
    // MakeDigZone is not MakeZone, so the tag and the trigger volume are added by hand.
    field.gameObject().SetTag("Zone");
    field.gameObject().AddComponent<engine::BoxCollider>().isTrigger = true;
    Enter(field);
    // Half of the upgraded speed of 6, so the slowdown works on the current stat and not on the
    // base of 4.
    EXPECT_FLOAT_EQ(movement->speed, 3.0f);
    EXPECT_TRUE(Shovel());

    // Face the only cell: the target cell changes and it is dug.
    const engine::Vector3 cell = field.objs.front()->transform().position();
    player->transform().SetPosition({cell.x, 0, cell.z - 1});
    Frames(1);
    ASSERT_TRUE(field.IsFinished());
    // Full speed returns when the last cell is gone, with the player still inside. Leaving
    // afterwards must not change the speed a second time.
    EXPECT_FLOAT_EQ(movement->speed, 6.0f);
    Leave(field);
    EXPECT_FLOAT_EQ(movement->speed, 6.0f);
}

TEST_F(PlayerTest, CleaningWithTheFindsUsedUpConsumesSoilAndGainsNothing) {
    CleanZone& clean = MakeZone<CleanZone>("Clean", ZoneType::Clean);
    clean.Construct(&items);
    // With no finds left for the level, cleaning has nothing to hand out but must still use up one
    // soil per countdown.
    level->availableItemsForLevel.clear();
    ASSERT_TRUE(level->AddItemToInventory("Soil", 2, 0));
    engine::LogCapture log;
    Enter(clean);
    Frames(8);
    EXPECT_EQ(Soil(), 1);
    EXPECT_EQ(log.Count("Gained Nothing"), 1);
    EXPECT_TRUE(animation->GetBool("Swipe Dirt"));
    Frames(8);
    EXPECT_EQ(Soil(), 0);
    Frames(8);  // no soil left: the flag drops, the action stays
    EXPECT_EQ(log.Count("Nothing to clean"), 1);
    EXPECT_FALSE(animation->GetBool("Swipe Dirt"));
    EXPECT_EQ(player->actionType, PlayerActionType::Clean);
}

TEST_F(PlayerTest, OnceTheExhibitIsCompleteDonatingAddsOneKeyAndNeverASecond) {
    // A plain ZoneBase is enough, because whether the exhibit is complete comes from the fixture's
    // donateZone flag.
    ZoneBase& museum = MakeZone<ZoneBase>("Donate", ZoneType::Donate);
    engine::LogCapture log;
    Enter(museum);
    Frames(8);
    EXPECT_EQ(CountOf("Key"), 0);
    donateZone->complete = true;
    Frames(8 * 4);  // four more countdowns
    EXPECT_EQ(CountOf("Key"), 1);
    EXPECT_EQ(log.Count("Gained key"), 1);
}

TEST_F(PlayerTest, AKeyThatDidNotFitIsTriedAgainAtTheNextCountdown) {
    ZoneBase& museum = MakeZone<ZoneBase>("Donate", ZoneType::Donate);
    // Fills the backpack to the brim, so the key cannot be added until one soil is removed.
    ASSERT_TRUE(level->AddItemToInventory("Soil", level->maxCapacity, 0));
    donateZone->complete = true;
    engine::LogCapture log;
    Enter(museum);
    Frames(8);
    EXPECT_EQ(CountOf("Key"), 0);
    EXPECT_EQ(log.Count("Gained key"), 1);  // logged whatever the add returned
    ASSERT_TRUE(level->RemoveItemFromInventory("Soil", 1));
    Frames(8);
    // An attempt that failed must not count as the key having been given, or the player would be
    // left without one.
    EXPECT_EQ(CountOf("Key"), 1);
}

// Stopping asks for a delayed clear, and digging again does not cancel it. The flag holds at 0.1 s
// and 0.2 s and is gone at 0.325 s, although digging was switched on in between.
TEST_F(PlayerTest, AShovelClearStillRunsWhenDiggingStartsAgainBeforeIt) {
    animator->SetDigging(true);
    EXPECT_TRUE(Shovel());
    animator->SetDigging(false);
    engine.Step(0.1f);
    EXPECT_TRUE(Shovel());
    animator->SetDigging(true);
    EXPECT_TRUE(Shovel());
    engine.Step(0.1f);
    EXPECT_TRUE(Shovel());
    engine.Step(0.125f);  // 0.325 s after the clear was asked for
    EXPECT_FALSE(Shovel());
}

// The comparison is between squares: a speed of 0.00001 squares to the limit of 1e-10 and counts
// as walking, while 0.000001 squares to 1e-12 and does not.
TEST_F(PlayerTest, WalkingIsTheVelocityAtOrAboveTheSquareOfOneHundredThousandth) {
    animator->SetMovement({0.00001f, 0, 0});
    EXPECT_TRUE(animation->GetBool("Walk"));
    animator->SetMovement({0.000001f, 0, 0});
    EXPECT_FALSE(animation->GetBool("Walk"));
}

}  // namespace
