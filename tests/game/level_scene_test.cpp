/*
 * Boots levels 1 to 5 in a full engine and checks them by playing: wiring, drawn lists, tutorial
 * cues, walls, the chain from digging to donating, exits, gates and goal texts. A test calls
 * Start, which replaces the engine, loads a scene and refreshes the pointers to player, joystick,
 * level and game; it then sets joystick input and advances fixed frames. Progress lives in a
 * scratch directory that outlasts the engine, so a second Start inside one test acts as a restart
 * of the game. Scene pointers found before a Start are dead after it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "analytics/register_analytics_types.hpp"
#include "engine/camera/camera_brain.hpp"
#include "engine/camera/look_at_constraint.hpp"
#include "engine/camera/virtual_camera.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/media/drawables.hpp"
#include "engine/media/particle_emitter.hpp"
#include "engine/media/renderer.hpp"
#include "engine/media/video_player.hpp"
#include "engine/ui/ui_element.hpp"
#include "engine/ui/virtual_joystick.hpp"
#include "framework/register_framework_types.hpp"
#include "game/conveyor/conveyor_system.hpp"
#include "game/display/inventory_renderer.hpp"
#include "game/guidance/compass.hpp"
#include "game/guidance/gps.hpp"
#include "game/guidance/gps_destination.hpp"
#include "game/guidance/tutorial_controller.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/museum/museum_item.hpp"
#include "game/player/player.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/register_game_types.hpp"
#include "game/ui/goal_display_text.hpp"
#include "game/unlockables/trigger_notify_unlockable.hpp"
#include "game/unlockables/unlockable_object.hpp"
#include "game/zones/clean_zone.hpp"
#include "game/zones/complete_zone.hpp"
#include "game/zones/dig_zone.hpp"
#include "game/zones/pickup_zone.hpp"

// The game's own level scenes, loaded through the scene manager with their installers and
// injection on a scratch data directory, then played through the joystick.
namespace {

// Fixed time step, so a run does not depend on the machine's speed: Steps(60) is about one second
// of game time.
constexpr float kFrame = 1.0f / 60;
// Indexed by level number minus one: level 3 collects kCollectables[2], "GoldCoin".
const char* const kCollectables[] = {"VasePiece", "BonePiece", "GoldCoin", "StatuePiece", "SkullPiece"};

// Owns the engine and the scratch directory for one test. The directory is emptied before and
// after the test, so no progress passes from one test to another.
class LevelScene : public ::testing::Test {
protected:
    // Process id and test name together keep test processes that run side by side out of each
    // other's saves. The directory is cleared first because an aborted run may have left one with
    // the same name.
    LevelScene() {
        _dir = std::filesystem::temp_directory_path() /
               ("trowel-level-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        // Kept so that the destructor can put back this process-wide setting for tests that
        // follow.
        _previous = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(_dir.string());
        // The scenes are built from framework, analytics and game components, so all three sets
        // are registered before the first Start.
        Quorvanta::Lite::RegisterFrameworkTypes();
        Quorvanta::Analytics::RegisterAnalyticsTypes();
        game::RegisterGameTypes();
    }
    ~LevelScene() override {
        // The engine goes first, while the data path still names the scratch directory; anything
        // it writes while shutting down then lands there and not in the restored path.
        _engine.reset();
        engine::Application::SetPersistentDataPath(_previous);
        // With an error code the removal reports failure without throwing, which matters because
        // an exception leaving a destructor ends the process.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    // Starts the game (a fresh engine on the same data directory) in scene `buildIndex`.
    void Start(int buildIndex) {
        // The old engine is destroyed before the new one is made, so two never exist at once and
        // the new one starts from what is on disk.
        _engine.reset();
        _engine = std::make_unique<engine::Engine>();
        _engine->GetSubsystem<engine::SceneManagerSystem>().LoadNow(buildIndex,
                                                                    engine::LoadSceneMode::Single);
        // One frame runs before the lookups, so tests see the scene after its first frame, and
        // time-based checks must count that frame.
        _engine->Step(kFrame);
        player = engine::FindObjectOfType<Player>();
        joystick = engine::FindObjectOfType<engine::VirtualJoystick>();
        level = engine::FindObjectOfType<LevelManager>();
        game = engine::FindObjectOfType<GameManager>();
        // The ASSERT macros return from the enclosing function without a value, which is why Start
        // returns void and hands its results over through the fields.
        ASSERT_NE(player, nullptr);
        ASSERT_NE(joystick, nullptr);
        ASSERT_NE(level, nullptr);
        ASSERT_NE(game, nullptr);
    }

    // Joystick input set before the call is not touched here, so a direction stays held for all
    // the frames.
    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) _engine->Step(kFrame);
    }

    engine::Vector3 PlayerPosition() const { return player->transform().position(); }

    // Steers straight at `target` (x, z) frame by frame; camera shots that freeze the
    // controls only make the walk longer.
    bool WalkTo(engine::Vector3 target, float maxSeconds = 30.0f) {
        // The time limit becomes a frame count: 30 seconds at 60 frames per second is about 1800
        // tries.
        for (int frame = 0; frame < static_cast<int>(maxSeconds / kFrame); ++frame) {
            const engine::Vector3 p = PlayerPosition();
            // The ground plane is x and z, so z becomes the stick's y; height is ignored both for
            // steering and for arrival.
            const engine::Vector2 to{target.x - p.x, target.z - p.z};
            if (to.magnitude() < 0.15f) {
                // Releasing the stick needs a frame to take effect, so one is stepped before
                // reporting arrival.
                joystick->SetInput({0, 0});
                _engine->Step(kFrame);
                return true;
            }
            // Farther than one unit away the stick is pushed fully; nearer, the offset itself is
            // the input. At 0.5 units the push is 0.5, which slows the player down instead of
            // letting it swing back and forth across the target.
            joystick->SetInput(to.magnitude() > 1.0f ? to / to.magnitude() : to);
            _engine->Step(kFrame);
        }
        // Out of time: the stick is let go so that later steps do not carry on the walk. Tests
        // also use this result to prove that a way is blocked.
        joystick->SetInput({0, 0});
        return false;
    }

    // Steps until `done` holds, at most `maxSeconds` of game time.
    template <class F>
    bool WaitFor(F done, float maxSeconds) {
        // The condition is checked before stepping, so one that already holds costs no frame.
        for (int frame = 0; frame < static_cast<int>(maxSeconds / kFrame); ++frame) {
            if (done()) return true;
            _engine->Step(kFrame);
        }
        // The last step of the loop has not been checked yet, hence one more look.
        return done();
    }

    // The write counter of the save file on disk.
    long SavedVersion() const {
        std::ifstream in(_dir / "SaveData");
        // Parsing with exceptions turned off yields a discarded value for a missing or broken
        // file. That value is not an object, so the next line answers -1 instead of throwing.
        const auto save = nlohmann::json::parse(in, nullptr, false);
        // The counter is stored as text, hence the string read and the conversion. Tests compare
        // two readings, so the difference matters and not the absolute number.
        return save.is_object() && save.contains("_v") ? std::stol(save["_v"].get<std::string>()) : -1;
    }

    // Counts exact matches of the level; errors are not included when warnings are asked for.
    static int Count(const engine::LogCapture& log, engine::LogLevel level) {
        int n = 0;
        for (const auto& line : log.lines()) n += line.level == level ? 1 : 0;
        return n;
    }

    std::filesystem::path _dir;
    std::string _previous;
    // Owns the scene objects that the pointers below refer to.
    std::unique_ptr<engine::Engine> _engine;
    // These four are borrowed from the running scene. Start sets them again after each load, and
    // they must not be used once the engine has been replaced.
    Player* player = nullptr;
    engine::VirtualJoystick* joystick = nullptr;
    LevelManager* level = nullptr;
    GameManager* game = nullptr;
};

// All five levels run one after another on the same data directory, with nothing donated in
// between. Earlier exhibits must therefore show as complete from the choice of level alone.
TEST_F(LevelScene, EveryLevelStartsWiredAndTheJoystickMovesThePlayer) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        // Created before Start, so that messages logged while the scene loads are counted too.
        engine::LogCapture log;
        Start(n);
        ASSERT_NE(level->currentLevel, nullptr);
        EXPECT_EQ(level->currentLevelIndex(), n);
        EXPECT_EQ(level->currentLevel->CollectableId, kCollectables[n - 1]);
        EXPECT_FALSE(level->availableItemsForLevel.empty());

        ASSERT_NE(level->donateZone, nullptr);
        EXPECT_TRUE(level->donateZone->active);
        EXPECT_EQ(level->donateZone->acceptedItemId, kCollectables[n - 1]);
        ASSERT_TRUE(level->donateZone->trigger);
        EXPECT_TRUE(level->donateZone->trigger->activeInHierarchy());
        // Earlier exhibits stand complete and pay; only the current one takes donations.
        int zones = 0;
        for (DonateZone* zone : engine::FindObjectsOfType<DonateZone>(true)) {
            ++zones;
            if (zone == level->donateZone.get()) continue;
            EXPECT_FALSE(zone->active) << zone->acceptedItemId;
            EXPECT_TRUE(zone->IsCompleted()) << zone->acceptedItemId;
        }
        EXPECT_EQ(zones, n);

        auto* tutorial = engine::FindObjectOfType<TutorialController>();
        ASSERT_NE(tutorial, nullptr);
        // Level 1 plays the first tutorial phase, level 2 the second, and levels 3 to 5 have the
        // tutorial switched off.
        const auto phase = n == 1   ? DataObjects::TutorialPhase::Phase1
                           : n == 2 ? DataObjects::TutorialPhase::Phase2
                                    : DataObjects::TutorialPhase::Disabled;
        EXPECT_EQ(tutorial->phase(), phase);

        // Before the tutorial's first camera shot freezes the controls.
        const engine::Vector3 before = PlayerPosition();
        joystick->SetInput({1, 0});
        // Ten frames are about a sixth of a second. Pushing the stick right must move the player
        // more than 0.3 units along x and leave z alone, which also shows that stick and world
        // axes agree.
        Steps(10);
        joystick->SetInput({0, 0});
        EXPECT_GT(PlayerPosition().x - before.x, 0.3f);
        EXPECT_NEAR(PlayerPosition().z, before.z, 1e-3f);

        // About two more seconds, so that problems logged some time after the start also fail the
        // checks below.
        Steps(120);
        EXPECT_EQ(Count(log, engine::LogLevel::Error), 0) << testing::PrintToString(log.texts());
        EXPECT_EQ(Count(log, engine::LogLevel::Warning), 0) << testing::PrintToString(log.texts());
    }
}

// Searches the scenes for components that are really in use. Sorting by address lets two lists be
// compared as sets; without it the search order is kept for the comparison where order counts.
template <class T>
std::vector<T*> ActiveAndEnabled(bool sorted) {
    std::vector<T*> found;
    for (T* c : engine::FindObjectsOfType<T>())
        if (c->isActiveAndEnabled()) found.push_back(c);
    if (sorted) std::sort(found.begin(), found.end());
    return found;
}

// Works on a copy, so sorting does not disturb the order of the engine's own list.
template <class T>
std::vector<T*> SortedItems(const engine::ComponentList<T>& list) {
    std::vector<T*> items = list.items();
    std::sort(items.begin(), items.end());
    return items;
}

// The front end draws what the engine lists; after a level's setup and some play (panels,
// tutorial texts and effects switching on and off) that is what a search of the scenes finds.
TEST_F(LevelScene, TheDrawnListsMatchTheScenesInEveryLevel) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Start(n);
        joystick->SetInput({1, 0});
        // Four samples, one second apart, because a list that is right after loading could still
        // miss a later switch on or off.
        for (int second = 0; second < 4; ++second) {
            Steps(60);
            const auto& drawn = _engine->GetSubsystem<engine::Drawables>();
            EXPECT_EQ(SortedItems(drawn.renderers), ActiveAndEnabled<engine::Renderer>(true));
            EXPECT_EQ(SortedItems(drawn.particleEmitters), ActiveAndEnabled<engine::ParticleEmitter>(true));
            EXPECT_EQ(SortedItems(drawn.videoPlayers), ActiveAndEnabled<engine::VideoPlayer>(true));
            EXPECT_EQ(SortedItems(drawn.cameraBrains), ActiveAndEnabled<engine::CameraBrain>(true));
            EXPECT_EQ(SortedItems(drawn.joysticks), ActiveAndEnabled<engine::VirtualJoystick>(true));
            // Interface elements are compared unsorted: here the order is part of the result, and
            // a list with the right elements in another order fails.
            EXPECT_EQ(drawn.UiElementsInHierarchyOrder(), ActiveAndEnabled<engine::UiElement>(false));
        }
        // Two empty lists would also match, so these checks make sure the comparisons had
        // something to compare.
        EXPECT_FALSE(_engine->GetSubsystem<engine::Drawables>().renderers.empty());
        EXPECT_FALSE(_engine->GetSubsystem<engine::Drawables>().UiElementsInHierarchyOrder().empty());
    }
}

// The scenes set the tutorial up before the player (who holds the compass) and the destinations;
// the first step of every scene load must still point the compass and play its shot.
TEST_F(LevelScene, TheTutorialsFirstStepOfASceneLoadShowsItsDestinationAndShot) {
    // One situation in which a tutorial step begins, with the cues the player should get from it.
    struct Case {
        const char* name;
        int level;
        int completedSteps;  // completed before the game is restarted in `level`
        const char* destination;
        const char* prompt;
        const char* camera;
        float delay;
    };
    // In the third case three steps are completed before the restart, so the tutorial must come
    // back at the step that points to the museum and not at digging.
    const Case cases[] = {
        {"fresh level 1", 1, 0, "dig", "Dig some soil!", "DigTutorialCam", 0.5f},
        {"level 2's money step", 2, 0, "money", "Artefacts generates money!\nPick it up!", "MoneyTutorialCam",
         1.0f},
        {"resumed step 3", 1, 3, "museum", "Donate your findings\nto the museum!", "MuseumTutorialCam", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins without saved progress; steps completed in the one before would
        // otherwise change which step is shown.
        std::filesystem::remove_all(_dir);
        Start(c.level);
        if (c.completedSteps > 0) {
            // Something still to donate, so that step 3 waits once resumed.
            ASSERT_TRUE(level->AddItemToInventory("Soil", 1, 0));
            auto* tutorial = engine::FindObjectOfType<TutorialController>();
            for (int i = 0; i < c.completedSteps; ++i) tutorial->CompleteStep();
            // Restarts on the same directory. The compass, GPS and tutorial are looked up after
            // this line because those of the first run are gone.
            Start(c.level);
        }
        auto* compass = engine::FindObjectOfType<Compass>();
        auto* gps = engine::FindObjectOfType<GPS>();
        ASSERT_NE(compass, nullptr);
        ASSERT_NE(gps, nullptr);
        ASSERT_NE(gps->currentDestination, nullptr);
        EXPECT_EQ(gps->currentDestination->id, c.destination);
        ASSERT_TRUE(compass->compassGraphics);
        EXPECT_TRUE(compass->compassGraphics->activeInHierarchy());
        // Exactly one source: the constraint averages nothing and has not gathered a second target
        // during setup.
        ASSERT_EQ(compass->lookAtConstraint->sourceCount(), 1);
        // Compares addresses, so the compass must follow the very transform of the current
        // destination, not another object at the same place.
        EXPECT_EQ(compass->lookAtConstraint->GetSource(0).sourceTransform.get(),
                  &gps->currentDestination->transform());
        EXPECT_EQ(engine::FindObjectOfType<TutorialController>()->tutorialText->text, c.prompt);

        engine::VirtualCamera* shot = nullptr;
        for (auto* camera : engine::FindObjectsOfType<engine::VirtualCamera>(true))
            if (camera->name() == c.camera) shot = camera;
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->priority, 9);
        // A delay of 0.5 seconds gives 32 frames and one second gives 62; the two extra frames
        // absorb rounding. The priority must be 9 before the delay has passed and 11 after it.
        Steps(static_cast<int>(c.delay * 60) + 2);
        EXPECT_EQ(shot->priority, 11);
    }
}

TEST_F(LevelScene, WallsKeepThePlayerInTheLevel) {
    Start(1);
    joystick->SetInput({0, -1});
    // Fifteen seconds of pushing towards negative z are meant to reach the wall; the 60 frames
    // after that must not move the player more than a thousandth of a unit.
    Steps(60 * 15);
    const float z = PlayerPosition().z;
    EXPECT_GT(z, -18.0f);
    Steps(60);
    EXPECT_NEAR(PlayerPosition().z, z, 1e-3f) << "the player stands at the wall";
}

// Plays the whole chain in one run, so each stage works on what the one before produced: soil,
// finds on the shelf, finds in the backpack, a piece in the museum.
TEST_F(LevelScene, AWalkThroughLevelOneDigsCleansPicksUpAndDonates) {
    Start(1);
    auto* dig = engine::FindObjectOfType<DigZone>();
    auto* clean = engine::FindObjectOfType<CleanZone>();
    auto* pickup = engine::FindObjectOfType<PickupZone>();
    ASSERT_TRUE(dig && clean && pickup);
    DonateZone* museum = level->donateZone.get();
    ASSERT_NE(museum, nullptr);
    // Taken before digging, because dug cells leave the zone's list.
    const int cells = static_cast<int>(dig->objs.size());
    ASSERT_EQ(cells, 12);

    // Across the field, one column of cells.
    const engine::Vector3 field = dig->soilBase->position();
    // Starts 3.5 units before the middle of the field and ends 3.5 units past it, which crosses
    // the field along x = 0. At least three lumps must come from that, leaving 9 of the 12 cells
    // at most.
    ASSERT_TRUE(WalkTo({0, 0, field.z - 3.5f}));
    ASSERT_TRUE(WalkTo({0, 0, field.z + 3.5f}));
    EXPECT_TRUE(level->HasItemInInventory("Soil", 3)) << level->InventoryCount();
    EXPECT_LE(static_cast<int>(dig->objs.size()), cells - 3);
    const int soil = level->InventoryCount();

    // Cleaning turns the soil into finds; the first is always the level's collectable. Each
    // cleaned lump is one write: backpack, list of finds, belt and piece count together.
    ASSERT_TRUE(WalkTo(clean->transform().position()));
    // The time allowed grows with the load: two seconds per lump and two to spare, so three lumps
    // get 8 seconds, about 480 frames.
    for (int frame = 0; frame < static_cast<int>((2.0f * soil + 2) / kFrame); ++frame) {
        const int lumps = level->InventoryCount();
        if (lumps == 0) break;
        // Read right before the step, so the difference covers this one frame. Two writes for one
        // lump would show as 2, and a lump that was not saved as 0.
        const long before = SavedVersion();
        _engine->Step(kFrame);
        if (level->InventoryCount() < lumps) {
            EXPECT_EQ(SavedVersion() - before, 1) << "frame " << frame;
        }
    }
    ASSERT_FALSE(level->HasItemInInventory("Soil", 1));
    InventoryRenderer* shelf = pickup->inventoryRenderer.get();
    ASSERT_NE(shelf, nullptr);
    ASSERT_TRUE(WaitFor([&] { return !shelf->itemList.empty(); }, 10));
    // The shelf lists the item id in lower case, while the backpack is asked for "VasePiece"
    // below.
    EXPECT_EQ(shelf->itemList.front().ItemId, "vasepiece");

    // The shelf hands the finds over to the backpack.
    ASSERT_TRUE(WalkTo(pickup->transform().position()));
    ASSERT_TRUE(WaitFor([&] { return level->HasItemInInventory("VasePiece", 1); }, 5));

    ASSERT_TRUE(WalkTo(museum->transform().position()));
    ASSERT_TRUE(WaitFor([&] { return museum->museumItem && museum->museumItem->progress >= 1; }, 5));
    // One donated piece moves the exhibit forward but does not finish it.
    EXPECT_FALSE(museum->IsCompleted());
}

TEST_F(LevelScene, TheExitOpensWithTheExhibitAndStaysOpenAfterARestart) {
    Start(1);
    auto* exit = engine::FindObjectOfType<CompleteZone>();
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(exit->lockObject);
    EXPECT_TRUE(exit->lockObject->activeSelf());
    MuseumItem* exhibit = level->donateZone->museumItem.get();
    ASSERT_NE(exhibit, nullptr);
    while (!exhibit->IsCompleted()) {
        // Checked before each piece, so a lock that opens even one piece early fails the test.
        EXPECT_TRUE(exit->lockObject->activeSelf());
        exhibit->Progress();
    }
    // No frame is stepped in between: the lock must open within the Progress call that completes
    // the exhibit.
    EXPECT_FALSE(exit->lockObject->activeSelf());
    Steps(2);

    Start(1);
    // The zone found earlier went away with the first engine, so the one in the reloaded scene is
    // looked up.
    exit = engine::FindObjectOfType<CompleteZone>();
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(level->IsLevelCompleted());
    EXPECT_FALSE(exit->lockObject->activeSelf());
}

TEST_F(LevelScene, LevelThreesGateHoldsThePlayerBackUntilBoughtAndStaysOpen) {
    Start(3);
    UnlockableObject* gate = nullptr;
    for (UnlockableObject* unlockable : engine::FindObjectsOfType<UnlockableObject>())
        if (unlockable->unlockableId == "level3_gate") gate = unlockable;
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(gate->GetState(), DataObjects::UnlockableState::Locked);
    auto* pad = gate->GetComponentInChildren<TriggerNotifyUnlockable>();
    ASSERT_NE(pad, nullptr);
    // Copied as a value, since the pad is walked to again after the purchase may have changed the
    // scene.
    const engine::Vector3 padAt = pad->transform().position();

    // North of the first field, the fence stops the walk short of the second one.
    const engine::Vector3 yard{-3, 0, 13};
    ASSERT_TRUE(WalkTo({-3, 0, 4}));
    // Six seconds would be plenty for about nine units of open ground, so running out of time here
    // means the fence held.
    EXPECT_FALSE(WalkTo(yard, 6));
    EXPECT_LT(PlayerPosition().z, 10.0f);

    // Without the price the pad sells nothing; with it, the fence goes.
    ASSERT_TRUE(WalkTo(padAt));
    EXPECT_EQ(gate->GetState(), DataObjects::UnlockableState::Locked);
    // The price plus 5, so the balance after the purchase must be exactly 5, which shows the price
    // was taken once.
    game->AddMoney(gate->unlockRequirements.money + 5);
    // The money arrived while the player stood on the pad. Walking three units off and back makes
    // a fresh entry, and that is what buys the gate.
    ASSERT_TRUE(WalkTo({padAt.x, 0, padAt.z - 3}));
    ASSERT_TRUE(WalkTo(padAt));
    EXPECT_EQ(gate->GetState(), DataObjects::UnlockableState::Unlocked);
    EXPECT_EQ(game->Money(), 5);
    EXPECT_TRUE(WalkTo(yard));

    Start(3);
    for (UnlockableObject* unlockable : engine::FindObjectsOfType<UnlockableObject>())
        if (unlockable->unlockableId == "level3_gate") gate = unlockable;
    EXPECT_EQ(gate->GetState(), DataObjects::UnlockableState::Unlocked);
    EXPECT_TRUE(WalkTo(yard));
}

TEST_F(LevelScene, LevelsWithoutATutorialShowTheirGoal) {
    // Null marks a level that must have no goal text at all; the totals are the numbers of pieces
    // in the exhibits.
    const char* const goals[] = {nullptr, nullptr, "Restore the coin hoard: 0/6", "Restore the statue: 0/7",
                                 "Restore the skull: 0/8"};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Start(n);
        auto* goal = engine::FindObjectOfType<GoalDisplayText>();
        if (!goals[n - 1]) {
            EXPECT_EQ(goal, nullptr);
            continue;
        }
        ASSERT_NE(goal, nullptr);
        auto* label = goal->GetComponent<engine::RichTextLabel>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, goals[n - 1]);
        MuseumItem* exhibit = level->donateZone->museumItem.get();
        exhibit->Progress();
        Steps(1);
        // The new count is compared at the end of the text alone: for level 3 the label must end
        // in ": 1/6", whatever words come before.
        const std::string shown = ": 1/" + std::to_string(exhibit->pieces.size());
        EXPECT_EQ(label->text.substr(label->text.size() - shown.size()), shown);
        while (!exhibit->IsCompleted()) exhibit->Progress();
        // The label is read after a frame has passed; with the last piece placed, the count gives
        // way to the way out.
        Steps(1);
        EXPECT_EQ(label->text, "Take the key to the exit");
    }
}

}  // namespace
