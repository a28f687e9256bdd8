/*
 * Runs a scene loaded from test content and drives it by clicking its buttons, to show that
 * analytics events, scene loading and the one-instance rule work when wired up by data. The
 * fixture registers the component types, points the content store at the test folder, loads scene
 * 0 and steps once. Tests then use Press to click a button by name and look at the events file or
 * the loaded scenes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/register_analytics_types.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/engine_types.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "framework/register_framework_types.hpp"
#include "framework/service/only_one_instance_of_this_object.hpp"
#include "game/register_game_types.hpp"

namespace {

// A test scene built from content only: the analytics installer, the two samples, buttons
// wired to their operations, and two objects of one name that allow only one instance.
class AnalyticsSamplesSceneTest : public ::testing::Test {
protected:
    AnalyticsSamplesSceneTest() {
        // Registration comes before the load, so that the component types used by the scene's
        // content are known when its objects are built.
        engine::RegisterEngineComponents();
        Quorvanta::Lite::RegisterFrameworkTypes();
        Quorvanta::Analytics::RegisterAnalyticsTypes();
        game::RegisterGameTypes();
        engine.GetSubsystem<engine::ContentStore>().SetRoot(std::string(TROWEL_TEST_DATA_DIR) +
                                                            "/analytics_samples");
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(0, engine::LoadSceneMode::Single);
        // This first frame carries out the destruction of the surplus "SamplesKeeper", which the
        // last test counts on.
        engine.Step(1.0f / 60);
    }
    ~AnalyticsSamplesSceneTest() override {
        // The saved names outlive the engine. Without this erase the next test's first keeper
        // would be taken for a surplus one and destroyed too.
        Quorvanta::Lite::AntiPattern::OnlyOneInstanceOfThisObject::SavedInstances().erase("SamplesKeeper");
        std::error_code ec;
        // The files are removed so that events do not pile up from test to test; the error code
        // lets a missing file pass.
        for (const char* file : {"Analytics", "AnalyticsEvents.jsonl"})
            std::filesystem::remove(engine::Application::persistentDataPath() + "/" + file, ec);
    }

    void Press(const std::string& name) {
        for (engine::Button* button : engine.FindObjectsOfType<engine::Button>())
            if (button->gameObject().name() == name) {
                // A failed assertion here leaves only Press, not the test that called it.
                ASSERT_TRUE(button->Click()) << name;
                engine.Step(1.0f / 60);
                // Returning at once also matters because the step may have unloaded the scene that
                // the remaining buttons in the list belong to.
                return;
            }
        FAIL() << "no button " << name;
    }

    static std::vector<std::string> EventLines() {
        // If the file does not exist yet the stream reads nothing, so the result is simply empty.
        std::ifstream in(engine::Application::persistentDataPath() + "/AnalyticsEvents.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    engine::Engine engine;
};

TEST_F(AnalyticsSamplesSceneTest, TheTestEventButtonsReachTheAnalyticsEventsFile) {
    // The events are counted from here, as loading the scene may already have written some.
    const size_t before = EventLines().size();
    const char* buttons[] = {"SendGameStartEvent", "SendGameCompletedEvent", "SendGameFailedEvent",
                             "SendCustomEvent", "SendCustomEventWithValue"};
    for (const char* name : buttons) Press(name);
    const std::vector<std::string> lines = EventLines();
    ASSERT_EQ(lines.size(), before + 5);
    // Lines follow the order of the clicks, so before + 3 belongs to the fourth button and before
    // + 4 to the fifth.
    EXPECT_NE(lines[before + 3].find("Analytics:TestEvent"), std::string::npos) << lines[before + 3];
    EXPECT_NE(lines[before + 4].find("Analytics:TestEvent:Value"), std::string::npos) << lines[before + 4];
}

TEST_F(AnalyticsSamplesSceneTest, TheSceneButtonsLoadOnTopUnloadAndReplace) {
    Press("LoadOtherAdditive");
    // Press has already stepped once after the click; this extra frame gives the requested load
    // time to finish.
    engine.Step(1.0f / 60);
    EXPECT_NE(engine::SceneManager::GetSceneByBuildIndex(1), nullptr);
    EXPECT_NE(engine::SceneManager::GetSceneByBuildIndex(0), nullptr);

    Press("UnloadOther");
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60);
    EXPECT_EQ(engine::SceneManager::GetSceneByBuildIndex(1), nullptr);

    // This click has to come last, because it replaces scene 0, which the fixture loaded.
    Press("LoadOtherAlone");
    engine.Step(1.0f / 60);
    EXPECT_NE(engine::SceneManager::GetSceneByBuildIndex(1), nullptr);
    EXPECT_EQ(engine::SceneManager::GetSceneByBuildIndex(0), nullptr);
}

TEST_F(AnalyticsSamplesSceneTest, OnlyTheFirstObjectOfANameLives) {
    // Both objects share the name, so a count of 2 would mean the surplus one survived and 0 that
    // the first was destroyed as well.
    int keepers = 0;
    for (auto* keeper : engine.FindObjectsOfType<Quorvanta::Lite::AntiPattern::OnlyOneInstanceOfThisObject>())
        if (keeper->gameObject().name() == "SamplesKeeper") ++keepers;
    EXPECT_EQ(keepers, 1);
}

}  // namespace
