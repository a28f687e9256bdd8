/*
 * Drives scene loads and unloads through whole engine frames and checks when each change becomes
 * visible. The fixture points the content store at a test folder and loads the level immediately,
 * so a test begins with one scene, an empty event log and a level whose Start has not run yet.
 * Requests made through SceneManager are then carried out by engine.Step. Their outcome is read
 * from the scene queries, the returned operation and the event log that the test components share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content_test_types.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/engine.hpp"

using namespace engine;
using namespace content_test;

namespace {

const std::string kOk = std::string(TROWEL_TEST_DATA_DIR) + "/content_ok";
constexpr float kDt = 1.0f / 60;
constexpr int kLevel = 1;
constexpr int kExtra = 2;

// Asks for a scene from inside a frame, once.
class Requester : public Component {
public:
    int buildIndex = kExtra;
    LoadSceneMode mode = LoadSceneMode::Single;
    // Update runs every frame, so without this flag a requester that outlives the load would ask
    // for the scene again on each later frame.
    bool asked = false;
    void Update() override {
        if (asked) return;
        asked = true;
        SceneManager::LoadScene(buildIndex, mode);
        // Logged after LoadScene returns, so its place before extra.Awake in the log shows that
        // the request is only queued.
        Events().push_back("requested");
    }
};

bool Has(const std::string& event) {
    return std::find(Events().begin(), Events().end(), event) != Events().end();
}

struct SceneManagerTest : ::testing::Test {
    SceneManagerTest() {
        RegisterTestTypes();
        Events().clear();
        engine.GetSubsystem<ContentStore>().SetRoot(kOk);
        engine.GetSubsystem<SceneManagerSystem>().LoadNow(kLevel, LoadSceneMode::Single);
        // Drops whatever the immediate load logged, so a test's event list begins with its own
        // first frame.
        Events().clear();
    }
    Engine engine;
};

TEST_F(SceneManagerTest, ReportsTheBuildAndTheActiveScene) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kLevel);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // The build has three scenes, so index 7 throws at the call itself and not later, when the
    // load would be carried out.
    EXPECT_THROW(SceneManager::LoadScene(7), std::out_of_range);
}

TEST_F(SceneManagerTest, SingleLoadInAFrameReplacesScenesAtItsEndKeepingPersistentObjects) {
    GameObject& keeper = GameObject::Create("Persistent");
    auto& requester = keeper.AddComponent<Requester>();
    DontDestroyOnLoad(keeper);
    // A Ref can be tested after its object is destroyed, which a plain reference would not allow.
    Ref<GameObject> levelRoot(SceneManager::GetActiveScene().GetRootGameObjects().front());
    engine.Step(kDt);
    // The level still gets its full frame: it starts and updates, the requester asks, and only
    // then does the new scene wake.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"level.Start", "level.Update", "requested", "extra.Awake"}));
    EXPECT_FALSE(levelRoot);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(kLevel), nullptr);
    ASSERT_NE(SceneManager::GetSceneByBuildIndex(kExtra), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kExtra);
    EXPECT_TRUE(requester.IsAlive());
    Events().clear();
    engine.Step(kDt);
    // Start and Update of the new scene wait for the frame after the one that loaded it.
    EXPECT_EQ(Events(), (std::vector<std::string>{"extra.Start", "extra.Update"}));
}

TEST_F(SceneManagerTest, AdditiveLoadKeepsTheActiveScene) {
    auto& requester = GameObject::Create("Asker").AddComponent<Requester>();
    // Set after AddComponent but before the step, which is when Update first reads it.
    requester.mode = LoadSceneMode::Additive;
    engine.Step(kDt);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kLevel);
    ASSERT_NE(SceneManager::GetSceneByBuildIndex(kExtra), nullptr);
    EXPECT_TRUE(SceneManager::SetActiveScene(*SceneManager::GetSceneByBuildIndex(kExtra)));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kExtra);
    // The scene that holds persistent objects cannot be made active, so the call returns false.
    EXPECT_FALSE(SceneManager::SetActiveScene(engine.dontDestroyOnLoadScene()));
}

TEST_F(SceneManagerTest, BackgroundLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    auto operation = SceneManager::LoadSceneAsync(kExtra, LoadSceneMode::Additive);
    operation->allowSceneActivation = false;
    int completions = 0;
    // By the time handlers run, the operation is done and the scene can be looked up, so a
    // subscriber may use it directly.
    operation->completed.Add([&](AsyncOperation& op) {
        ++completions;
        EXPECT_TRUE(op.isDone());
        EXPECT_NE(SceneManager::GetSceneByBuildIndex(kExtra), nullptr);
    });
    EXPECT_FLOAT_EQ(operation->progress(), 0.0f);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(operation->progress(), 0.5f);
    // Progress was 0.5 after the first frame. The second brings it to 0.9, and the other three
    // show that it stays there while activation is held back.
    for (int i = 0; i < 4; ++i) {
        engine.Step(kDt);
        EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
        EXPECT_FALSE(operation->isDone());
    }
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(kExtra), nullptr);
    EXPECT_FALSE(Has("extra.Awake"));
    operation->allowSceneActivation = true;
    engine.Step(kDt);
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Has("extra.Awake"));
    // Activation wakes the scene at the end of the step, too late for Start in that same frame.
    EXPECT_FALSE(Has("extra.Start"));
    engine.Step(kDt);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Has("extra.Start"));
}

TEST_F(SceneManagerTest, BackgroundLoadWithActivationAllowedActivatesOnItsSecondFrame) {
    // No mode is passed, and the level is gone afterwards: the default is a Single load.
    auto operation = SceneManager::LoadSceneAsync(kExtra);
    engine.Step(kDt);
    EXPECT_FALSE(operation->isDone());
    engine.Step(kDt);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kExtra);
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(kLevel), nullptr);
}

TEST_F(SceneManagerTest, UnloadTakesEffectAtTheEndOfTheFrameAndNeverTakesTheLastScene) {
    // The level is the only scene loaded here, so the request is refused with null instead of an
    // operation.
    EXPECT_EQ(SceneManager::UnloadSceneAsync(kLevel), nullptr);
    engine.GetSubsystem<SceneManagerSystem>().LoadNow(kExtra, LoadSceneMode::Additive);
    auto operation = SceneManager::UnloadSceneAsync(kLevel);
    ASSERT_NE(operation, nullptr);
    EXPECT_NE(SceneManager::GetSceneByBuildIndex(kLevel), nullptr);
    engine.Step(kDt);
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(kLevel), nullptr);
    // The level was the active scene, so unloading it hands that role to the scene that remains.
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), kExtra);
}

}  // namespace
