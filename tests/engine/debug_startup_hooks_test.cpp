/*
 * Tests hooks that run after an engine's first scene load. The fixture registers the content types
 * and clears the event log, and each test adds hooks before it loads a scene. Hooks and scene
 * objects write to the same log, so their relative order can be read from one list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content_test_types.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/content/startup_hooks.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

using namespace engine;
using content_test::Events;

namespace {

const std::string kOk = std::string(TROWEL_TEST_DATA_DIR) + "/content_ok";
constexpr int kLevel = 1;
constexpr int kExtra = 2;

// Registers hooks for one test and takes them away again.
struct StartupHooksTest : ::testing::Test {
    StartupHooksTest() {
        content_test::RegisterTestTypes();
        Events().clear();
    }
    // Hooks are registered by name and outlast any single engine, so one left behind would also
    // run in later tests. A name added twice is removed twice, which must be harmless.
    ~StartupHooksTest() override {
        for (const auto& name : names) StartupHooks::Remove(name);
    }
    void Add(const std::string& name, std::function<void()> hook) {
        names.push_back(name);
        StartupHooks::AddAfterSceneLoad(name, std::move(hook));
    }
    // The content root has to be set before the load, which looks up the scene by build index.
    static Scene& Load(Engine& engine, int buildIndex) {
        engine.GetSubsystem<ContentStore>().SetRoot(kOk);
        return engine.GetSubsystem<SceneManagerSystem>().LoadNow(buildIndex, LoadSceneMode::Single);
    }
    std::vector<std::string> names;
};

TEST_F(StartupHooksTest, RunOnceAfterTheFirstSceneHasWokenBeforeItStarts) {
    Add("test.first", [] { Events().push_back("hook first"); });
    Add("test.second", [] { Events().push_back("hook second"); });
    // Reuses a name already taken: the first hook stays and this one never runs.
    Add("test.first", [] { Events().push_back("hook first again"); });
    Engine engine;
    Load(engine, kLevel);
    EXPECT_EQ(Events(), (std::vector<std::string>{"level.Awake", "hook first", "hook second"}));
    Events().clear();
    engine.Step(1.0f / 60);
    Load(engine, kExtra);
    // Start and Update come from the Step, after the hooks. The second load adds only its own
    // Awake, since the hooks have already run for this engine.
    EXPECT_EQ(Events(), (std::vector<std::string>{"level.Start", "level.Update", "extra.Awake"}));
}

// The once-only rule counts per engine: two engines, each loading one scene, give two runs.
TEST_F(StartupHooksTest, EveryEngineRunsThemAgain) {
    int runs = 0;
    Add("test.count", [&] { ++runs; });
    for (int i = 0; i < 2; ++i) {
        Engine engine;
        Load(engine, kLevel);
    }
    EXPECT_EQ(runs, 2);
}

TEST_F(StartupHooksTest, AFailingHookIsLoggedAndTheOthersStillRun) {
    Add("test.throws", [] { throw std::runtime_error("no panel"); });
    Add("test.after", [] { Events().push_back("after"); });
    // Created before the load so that it catches the message logged during it.
    LogCapture log;
    Engine engine;
    Load(engine, kLevel);
    EXPECT_TRUE(log.Contains("Start-up hook test.throws failed: no panel (std::runtime_error)"));
    EXPECT_EQ(Events().back(), "after");
}

}  // namespace
