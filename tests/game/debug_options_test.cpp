/*
 * Checks the debug panel: which options it lists, and what each operation does to the save store
 * and analytics facade handed to it. Loading the boot scene in the fixture creates the options,
 * and tests then hand over a store or facade and invoke options by name. Results are read from the
 * log, the recorded analytics calls and the files on disk. The hand-over functions are static, so
 * the options can outlive what they were given, and several tests check that a withdrawn or
 * destroyed service is no longer reached. The second fixture repeats this with the services of
 * real levels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/analytics_test_support.hpp"
#include "analytics/manager/analytics_manager.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/engine_types.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/debug/options_registry.hpp"
#include "framework/boot/build_number_container.hpp"
#include "framework/register_framework_types.hpp"
#include "framework/save/save_system_json.hpp"
#include "game/composition/debug_options.hpp"
#include "game/progression/game_manager.hpp"
#include "game/register_game_types.hpp"

using engine::OptionKind;
using engine::OptionsRegistry;
using Lines = std::vector<std::string>;

namespace {

// Category names as the panel shows them, compared by exact text.
const std::string kFramework = "Framework Lite Utils";
const std::string kAnalytics = "Analytics Utils";
const std::string kSaveFile = "DebugOptionsSaveData";

// The game's content and the debug options made the way a run makes them: by the start-up
// hook once the boot scene has loaded.
class DebugOptionsTest : public ::testing::Test {
protected:
    // The types are registered before the boot scene is loaded, so they are known by the time its
    // content is read.
    DebugOptionsTest() {
        engine::RegisterEngineComponents();
        Quorvanta::Lite::RegisterFrameworkTypes();
        game::RegisterGameTypes();
        engine.GetSubsystem<engine::ContentStore>().SetRoot(TROWEL_SOURCE_CONTENT_DIR);
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(0, engine::LoadSceneMode::Single);
    }

    // The store is withdrawn while it still exists, since members are destroyed after this body.
    // It is null in tests that never made one. Passing an error code keeps a missing file from
    // throwing.
    ~DebugOptionsTest() override {
        if (store) DebugOptions::RemoveFrameworkLiteDependencies(*store);
        std::error_code ec;
        std::filesystem::remove(SavePath(), ec);
        std::filesystem::remove(SavePath() + "_hash", ec);
    }

    static std::string SavePath() { return engine::Application::persistentDataPath() + "/" + kSaveFile; }

    // The returned reference lasts until the next call or the end of the test, because a new store
    // replaces the old one.
    Quorvanta::Lite::Utils::SaveSystemJson& MakeStore() {
        store = std::make_unique<Quorvanta::Lite::Utils::SaveSystemJson>(kSaveFile, true, 1.0f, true,
                                                                         [](bool) {});
        return *store;
    }

    // The wrapper writes into the fixture's calls, so the manager must not outlive the fixture.
    // Clearing the lines after initialization leaves only what a test itself sends.
    std::unique_ptr<Quorvanta::Analytics::AnalyticsManager> MakeAnalytics() {
        auto manager = std::make_unique<Quorvanta::Analytics::AnalyticsManager>(
            *analytics_test::Settings(false), std::make_unique<analytics_test::RecordingWrapper>(calls));
        manager->QuorvantaInitialize(true, "tester");
        calls.lines.clear();
        return manager;
    }

    // Declaration order matters here: the engine is built first, before the registry is looked up,
    // and destroyed last.
    engine::Engine engine;
    engine::Object storeOwner{"store owner"};
    OptionsRegistry& registry = OptionsRegistry::Current();
    std::unique_ptr<Quorvanta::Lite::Utils::SaveSystemJson> store;
    analytics_test::WrapperCalls calls;
    // Built before the constructor body runs, so it also captures what loading the boot scene
    // logs. Tests that compare the whole log clear it first.
    engine::LogCapture log;
};

TEST_F(DebugOptionsTest, StartUpAddsOneSetToThePanel) {
    ASSERT_NE(DebugOptions::Current(), nullptr);
    EXPECT_EQ(registry.containerCount(), 1);
}

TEST_F(DebugOptionsTest, PanelListsVersionAndBuildFirstThenTheRemovalThenTheTestEvents) {
    struct Row {
        std::string name;
        OptionKind kind;
        std::string category;
        int sort;
    };
    // Order is part of the expectation: rows are compared by index, with lower sort values first
    // and the listed order kept among equal ones.
    const std::vector<Row> expected = {
        {"VersionNumber", OptionKind::Property, kFramework, 0},
        {"BuildNumber", OptionKind::Property, kFramework, 0},
        {"RemoveAllSavedData", OptionKind::Operation, kFramework, 1},
        {"SendGameStartEvent", OptionKind::Operation, kAnalytics, 2},
        {"SendGameCompletedEvent", OptionKind::Operation, kAnalytics, 2},
        {"SendGameFailedEvent", OptionKind::Operation, kAnalytics, 2},
        {"SendCustomEvent", OptionKind::Operation, kAnalytics, 2},
        {"SendCustomEventWithValue", OptionKind::Operation, kAnalytics, 2},
    };
    const auto listing = registry.Listing();
    // Stops the test on a size mismatch, since the loop below indexes both lists.
    ASSERT_EQ(listing.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(listing[i].name, expected[i].name);
        EXPECT_EQ(listing[i].kind, expected[i].kind);
        EXPECT_EQ(listing[i].category, expected[i].category);
        EXPECT_EQ(listing[i].sortPriority, expected[i].sort);
    }
    EXPECT_EQ(registry.Categories(), (Lines{kFramework, kAnalytics}));
    EXPECT_EQ(registry.Value("VersionNumber"), engine::Application::version());
    EXPECT_EQ(registry.Value("BuildNumber"),
              std::to_string(Quorvanta::Lite::Utils::BuildNumberContainer::Instance().BuildNumber()));
    // If no build number were loaded, both sides of the check above could be "0" and still agree.
    EXPECT_NE(registry.Value("BuildNumber"), "0");
}

TEST_F(DebugOptionsTest, PropertyChangedReachesBothListsUntilUnsubscribed) {
    DebugOptions& options = *DebugOptions::Current();
    Lines own;
    Lines standard;
    // The options offer two ways to subscribe: this one passes the bare name, the other wraps it
    // in an arguments object. Each returns a handle needed to unsubscribe.
    const int ownHandle = options.PropertyChanged.Add([&](engine::Object& sender, const std::string& name) {
        EXPECT_EQ(&sender, &options);
        own.push_back(name);
    });
    const int standardHandle = options.AddPropertyChangedHandler(
        [&](engine::Object& sender, const engine::PropertyChangedEventArgs& e) {
            EXPECT_EQ(&sender, &options);
            standard.push_back(e.propertyName);
        });
    std::vector<std::string> shown;
    registry.optionChanged.Add([&](const std::string& name) { shown.push_back(name); });

    // The first change is sent with both handlers attached and the second with neither, so each
    // list must hold just "BuildNumber".
    options.OnPropertyChanged("BuildNumber");
    options.PropertyChanged.Remove(ownHandle);
    options.RemovePropertyChangedHandler(standardHandle);
    options.OnPropertyChanged("VersionNumber");

    EXPECT_EQ(own, (Lines{"BuildNumber"}));
    EXPECT_EQ(standard, (Lines{"BuildNumber"}));
    // The panel keeps listening after the test's handlers are gone.
    EXPECT_EQ(shown, (Lines{"BuildNumber", "VersionNumber"}));
}

TEST_F(DebugOptionsTest, RemoveAllSavedDataEmptiesTheHandedOverStore) {
    auto& saves = MakeStore();
    // Two keys are stored, so the file check below would notice a removal that left either behind.
    saves.SetValue("Money", 250, Quorvanta::Lite::Utils::SaveMode::Force);
    saves.SetValue("currentLevel", 3, Quorvanta::Lite::Utils::SaveMode::Force);
    DebugOptions::AddFrameworkLiteDependencies(saves, storeOwner);

    ASSERT_TRUE(registry.Invoke("RemoveAllSavedData"));

    EXPECT_FALSE(saves.HasKey("Money"));
    // The given default, -1, comes back because the key is gone; a leftover would read 250.
    EXPECT_EQ(saves.GetValue<int>("Money", -1), -1);
    std::ifstream in(SavePath());
    const auto file = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    Lines keys;
    for (const auto& [key, value] : file.items()) keys.push_back(key);
    // The parsed object iterates its keys in sorted order, so this comparison does not depend on
    // the order in the file. The two bookkeeping keys are written even when no game data is left.
    EXPECT_EQ(keys, (Lines{"_timestamp", "_v"}));
    EXPECT_EQ(file.at("_v"), "0");
    EXPECT_FALSE(log.Contains("Save system not found"));
}

TEST_F(DebugOptionsTest, RemoveAllSavedDataWithoutAStoreOnlyWarns) {
    auto& saves = MakeStore();
    saves.SetValue("Money", 250, Quorvanta::Lite::Utils::SaveMode::Force);
    DebugOptions::AddFrameworkLiteDependencies(saves, storeOwner);
    // The store itself stays alive; only the panel's access to it is taken away.
    DebugOptions::RemoveFrameworkLiteDependencies(saves);
    log.Clear();

    ASSERT_TRUE(registry.Invoke("RemoveAllSavedData"));

    // The whole log is compared: the failed lookup reports first, then the option adds its own
    // warning.
    EXPECT_EQ(log.texts(), (Lines{"Service of type Quorvanta.Lite.Utils.ISaveSystem not found!",
                                  "Save system not found"}));
    EXPECT_EQ(log.lines().back().level, engine::LogLevel::Warning);
    // The withdrawn store still holds its value, so the operation did not reach it.
    EXPECT_EQ(saves.GetValue<int>("Money", -1), 250);
}

TEST_F(DebugOptionsTest, TestEventsReachTheHandedOverAnalyticsFacade) {
    struct Case {
        const char* operation;
        const char* sent;
    };
    // Each expected text is the line the recording wrapper notes for that call; the three progress
    // events use level "0".
    const Case cases[] = {
        {"SendGameStartEvent", "Progress 1 '0' -"},
        {"SendGameCompletedEvent", "Progress 2 '0' 100"},
        {"SendGameFailedEvent", "Progress 3 '0' -"},
        {"SendCustomEvent", "Design 'Analytics:TestEvent' -"},
        {"SendCustomEventWithValue", "Design 'Analytics:TestEvent:Value' 300.000000"},
    };
    auto analytics = MakeAnalytics();
    DebugOptions::AddAnalyticsDependencies(*analytics);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Cleared for each case, so an operation that sent two events, or the wrong one, would
        // show.
        calls.lines.clear();
        ASSERT_TRUE(registry.Invoke(c.operation));
        EXPECT_EQ(calls.lines, (Lines{c.sent}));
    }
    // Nothing may be left waiting in the queue: the events went straight through the facade.
    EXPECT_EQ(Quorvanta::Analytics::AnalyticsManager::queuedEventCount(), 0);
}

TEST_F(DebugOptionsTest, TestEventsWithoutAFacadeOnlyWarn) {
    {
        // The facade is destroyed at the end of this block without being withdrawn by hand, so the
        // options must notice by themselves that it is gone.
        auto gone = MakeAnalytics();
        DebugOptions::AddAnalyticsDependencies(*gone);
    }
    log.Clear();
    for (const char* operation : {"SendGameStartEvent", "SendGameCompletedEvent", "SendGameFailedEvent",
                                  "SendCustomEvent", "SendCustomEventWithValue"})
        ASSERT_TRUE(registry.Invoke(operation));
    // One warning for each of the five operations and no other line; the events are dropped and
    // not queued for a later facade.
    EXPECT_EQ(log.Count("Analytics manager not found"), 5);
    EXPECT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(Quorvanta::Analytics::AnalyticsManager::queuedEventCount(), 0);
}

// The shipped levels hand their store and facade to the panel; a level change frees both, and
// the panel must never reach the freed ones (the sanitizer build runs this too).
class DebugOptionsInLevelsTest : public DebugOptionsTest {
protected:
    // Levels save under fixed file names in the shared data folder, so leftovers would become the
    // starting state of the next test. This body runs before the base destructor, while the engine
    // still exists.
    ~DebugOptionsInLevelsTest() override {
        std::error_code ec;
        for (const char* file : {"SaveData", "SaveData_hash", "Analytics", "AnalyticsEvents.jsonl"})
            std::filesystem::remove(engine::Application::persistentDataPath() + "/" + file, ec);
    }

    // Loading in single mode replaces the level before it. Thirty frames, half a second, let the
    // new level's services start and hand themselves over.
    void OpenLevel(int buildIndex) {
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(buildIndex, engine::LoadSceneMode::Single);
        for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60);
    }

    // Looked up on every call because a level change replaces the manager. It needs an open level:
    // the result is dereferenced without a null check.
    GameManager& Game() { return *engine.FindObjectOfType<GameManager>(); }

    static Lines SaveKeys() {
        std::ifstream in(engine::Application::persistentDataPath() + "/SaveData");
        const auto file = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
        Lines keys;
        for (const auto& [key, value] : file.items()) keys.push_back(key);
        return keys;
    }

    // Counts matching lines, not matches, so a line holding the text twice counts once. A file
    // that does not exist yet gives 0.
    static int EventLines(const std::string& text) {
        std::ifstream in(engine::Application::persistentDataPath() + "/AnalyticsEvents.jsonl");
        int count = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) ++count;
        return count;
    }
};

TEST_F(DebugOptionsInLevelsTest, EachLevelsStoreAndFacadeServeThePanelUntilTheLevelGoes) {
    const char* events[] = {"SendGameStartEvent", "SendGameCompletedEvent", "SendGameFailedEvent",
                            "SendCustomEvent", "SendCustomEventWithValue"};
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        OpenLevel(level);
        // Makes sure there is something to erase; otherwise the zero checked after the removal
        // would prove nothing.
        Game().AddMoney(500);
        ASSERT_GT(Game().Money(), 0);
        log.Clear();

        ASSERT_TRUE(registry.Invoke("RemoveAllSavedData"));
        // The game's store lands a frame's writes as that frame ends.
        engine.Step(1.0f / 60);
        EXPECT_EQ(SaveKeys(), (Lines{"_timestamp", "_v"}));
        // The running game must drop its money too, not just the file; a value kept in memory
        // could be saved again later.
        EXPECT_EQ(Game().Money(), 0);
        // The game goes on from the fresh state.
        for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
        // After 120 more frames, two seconds, the old amount must not have come back.
        EXPECT_EQ(Game().Money(), 0);

        // The file may already hold events from the level itself or the one before, so the checks
        // compare growth and not totals.
        const int before = EventLines("\"kind\"");
        const int tests = EventLines("Analytics:TestEvent");
        const int levelZero = EventLines("\"progression\":\"0\"");
        for (const char* operation : events) ASSERT_TRUE(registry.Invoke(operation));
        // All five reach the file: start, completion and failure of level "0", two design events.
        EXPECT_EQ(EventLines("\"kind\""), before + 5);
        // The five new lines split into two that carry the test event name and three for level
        // "0".
        EXPECT_EQ(EventLines("Analytics:TestEvent"), tests + 2);
        EXPECT_EQ(EventLines("\"progression\":\"0\""), levelZero + 3);
        EXPECT_FALSE(log.Contains("Save system not found"));
        EXPECT_FALSE(log.Contains("Analytics manager not found"));
    }

    // The boot scene has neither: the panel says so rather than reaching the freed ones.
    OpenLevel(0);
    log.Clear();
    ASSERT_TRUE(registry.Invoke("RemoveAllSavedData"));
    ASSERT_TRUE(registry.Invoke("SendCustomEvent"));
    // Exactly these three messages: two from the removal, whose service lookup reports as well,
    // and one from the custom event.
    EXPECT_EQ(log.texts(), (Lines{"Service of type Quorvanta.Lite.Utils.ISaveSystem not found!",
                                  "Save system not found", "Analytics manager not found"}));
}

}  // namespace
