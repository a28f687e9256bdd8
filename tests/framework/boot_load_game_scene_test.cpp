/*
 * Steps an engine through a boot scene frame by frame and checks when LoadGameScene brings in the
 * game scene: 0.1 s after the splash video ends, or at 5 s if the video runs longer or never
 * plays. Each test describes its boot scene to Open, which writes it as JSON into a scratch
 * content folder, loads it as scene 0 and keeps references to the loader and the video. A test
 * that needs real clip files sets clipFile before Open, which copies them. Time is counted in
 * fixed steps through the shared frames counter, so whoever steps the engine must also advance it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_store.hpp"
#include "engine/content/engine_types.hpp"
#include "engine/content/reflect.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/media/video_player.hpp"
#include "framework/boot/load_game_scene.hpp"
#include "framework/register_framework_types.hpp"
#include "support/scratch_dir.hpp"

using Quorvanta::Lite::Bootstrap::LoadGameScene;
using Json = nlohmann::json;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kGameScene = 1;
// The text spells out the scene number, so it has to change together with kGameScene.
const std::string kNeverPlayed = "QUORVANTA LITE: The splash video never played. Loading scene 1 now.";

// Keeps a video from ever reporting that it plays; its Update runs before the loader's.
class VideoStopper : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> video;
    void Update() override {
        if (video) video->Stop();
    }
};

// Tests fill this by position, as in {3.0f, "Single"}, so the order of the members matters.
struct BootScene {
    std::optional<float> clipLength = 3.0f;  // nullopt: the loader has no video player
    std::string mode = "Single";
    bool stopVideo = false;
};

// A content folder with a boot scene (index 0) and a game scene (index 1), and an engine
// that opens the boot scene the way the runner does.
class BootLoaderTest : public ::testing::Test {
protected:
    BootLoaderTest() {
        // Registration has to come before Open loads a scene, because the scene JSON names
        // components by their registered type strings.
        engine::RegisterEngineComponents();
        Quorvanta::Lite::RegisterFrameworkTypes();
        TROWEL_REGISTER_COMPONENT(VideoStopper, "Test.VideoStopper", TROWEL_FIELD(video));
        _dir = ScratchDirForTest("boot");
        std::filesystem::create_directories(_dir / "Scenes");
        // A scene's build index is its position in this list, so Game is 1, matching kGameScene.
        Write("build", {{"scenes", {"Scenes/Boot", "Scenes/Game"}}});
        Write("Scenes/Game", {{"objects", {{{"name", "GameRoot"}}}}});
    }

    ~BootLoaderTest() override {
        std::error_code ec;
        // The error_code overload does not throw when the removal fails; an exception leaving a
        // destructor would end the whole test run.
        std::filesystem::remove_all(_dir, ec);
    }

    void Write(const std::string& path, const Json& json) const {
        std::ofstream(_dir / (path + ".json")) << json.dump(2);
    }

    void Open(const BootScene& boot) {
        Json fields = {{"_loadSceneMode", boot.mode}, {"_sceneToLoad", kGameScene}};
        Json objects = Json::array();
        // Listed before Splash so that the stopper updates ahead of the loader.
        if (boot.stopVideo)
            objects.push_back(
                {{"name", "Stopper"},
                 {"components",
                  {{{"type", "Test.VideoStopper"}, {"fields", {{"video", "Splash#VideoPlayer"}}}}}}});
        Json splash = {{"name", "Splash"}, {"components", Json::array()}};
        // Without a clip length neither the player nor the loader's _videoPlayer field is written,
        // so that reference stays unset.
        if (boot.clipLength) {
            splash["components"].push_back(
                {{"type", "VideoPlayer"},
                 {"fields", {{"clip", "Video/Splash"}, {"clipLength", *boot.clipLength}}}});
            fields["_videoPlayer"] = "Splash#VideoPlayer";
        }
        splash["components"].push_back(
            {{"type", "Quorvanta.Lite.Bootstrap.LoadGameScene"}, {"fields", fields}});
        objects.push_back(splash);
        Write("Scenes/Boot", {{"objects", objects}});
        // The scene and clip files must be in place before LoadNow reads them. Any non-empty
        // clipFile copies the clip, and only the exact text "truncated" shortens it.
        if (!clipFile.empty()) CopyClip(clipFile == "truncated");
        engine.GetSubsystem<engine::ContentStore>().SetRoot(_dir);
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(0, engine::LoadSceneMode::Single);
        loader = engine::Ref<LoadGameScene>(engine.FindObjectOfType<LoadGameScene>());
        if (boot.clipLength)
            video = engine::Ref<engine::VideoPlayer>(engine.FindObjectOfType<engine::VideoPlayer>());
    }

    void CopyClip(bool truncated) const {
        const std::filesystem::path shipped = std::filesystem::path(TROWEL_SOURCE_CONTENT_DIR) / "Video";
        std::filesystem::create_directories(_dir / "Video");
        std::filesystem::copy_file(shipped / "Splash.json", _dir / "Video" / "Splash.json");
        std::filesystem::copy_file(shipped / "Splash.mp4", _dir / "Video" / "Splash.mp4");
        if (truncated)
            std::filesystem::resize_file(_dir / "Video" / "Splash.mp4",
                                         std::filesystem::file_size(shipped / "Splash.mp4") / 2);
    }

    static bool GameSceneLoaded() {
        return engine::SceneManager::GetSceneByBuildIndex(kGameScene) != nullptr;
    }

    // Simulated seconds from the start at which the game scene appeared, or -1 within the limit.
    float StepUntilGameScene(float limit) {
        // The limit counts from the start of the test, not from this call: after StepFor(4.9f), a
        // limit of 10 leaves about 5.1 s.
        while (frames * kDt < limit) {
            engine.Step(kDt);
            ++frames;
            if (GameSceneLoaded()) return frames * kDt;
        }
        // Lies below the lower bounds the tests check, so a scene that never appears fails them.
        return -1.0f;
    }

    void StepFor(float seconds) {
        // Rounds to whole frames from the current one: 3.05 s gives 183 frames, and 4.98 s gives
        // 299, which is about 4.983 s.
        const int target = frames + static_cast<int>(seconds / kDt + 0.5f);
        while (frames < target) {
            engine.Step(kDt);
            ++frames;
        }
    }

    // "intact" or "truncated": the shipped splash clip and its sidecar are copied beside the
    // scene, so the clip's own length counts rather than clipLength.
    std::string clipFile;
    // Members are destroyed in reverse order, so the log capture and both references go before the
    // engine does.
    engine::Engine engine;
    engine::LogCapture log;
    engine::Ref<LoadGameScene> loader;
    engine::Ref<engine::VideoPlayer> video;
    int frames = 0;

private:
    std::filesystem::path _dir;
};

TEST_F(BootLoaderTest, ShortVideoSwitchesATenthOfASecondAfterItEnds) {
    Open({3.0f, "Single"});
    engine.Step(kDt);
    ++frames;
    ASSERT_TRUE(video->isPlaying());
    const float at = StepUntilGameScene(10.0f);
    // The video ends after 3 s of playing frames; the held load is let in 0.1 s later, in
    // the same frame, because it has been ready since the video's first frame.
    EXPECT_GE(at, 3.1f);
    // 3.1 s is frame 186, so frames 186 to 188 pass. The extra half frame keeps the bound off a
    // frame boundary, where float rounding could decide the result.
    EXPECT_LE(at, 3.1f + 2.5f * kDt);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), kGameScene);
    // Single mode unloads the boot scene, and the loader goes with it.
    EXPECT_FALSE(loader);
    EXPECT_FALSE(log.Contains(kNeverPlayed));
}

TEST_F(BootLoaderTest, TheShippedClipsLengthComesFromItsFileNotTheScene) {
    clipFile = "intact";
    // The scene claims 8 s, which would lead to the forced switch at 5 s; a switch near 3.1 s
    // shows that the copied file's 3 s was used.
    Open({8.0f, "Single"});
    engine.Step(kDt);
    ++frames;
    EXPECT_FLOAT_EQ(video->clipLength, 3.0f);
    const float at = StepUntilGameScene(10.0f);
    EXPECT_NEAR(at, 3.1f, 2.5f * kDt);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BootLoaderTest, LongVideoIsCutShortAtTheForcedSwitchTime) {
    Open({8.0f, "Single"});
    const float at = StepUntilGameScene(10.0f);
    EXPECT_GE(at, 5.0f);
    EXPECT_LE(at, 5.0f + 1.5f * kDt);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), kGameScene);
}

TEST_F(BootLoaderTest, GameSceneStaysHeldBackUntilTheSwitch) {
    Open({3.0f, "Additive"});
    // Frame 183 falls between the video's end and the switch 0.1 s later, so both the short wait
    // and the forced switch are still pending.
    StepFor(3.05f);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(GameSceneLoaded());
    EXPECT_TRUE(loader->IsInvoking("ActivateScene"));
    EXPECT_TRUE(loader->IsInvoking("ForceLoadScene"));
}

TEST_F(BootLoaderTest, AdditiveShortVideoActivatesTheGameSceneAndCancelsTheForcedSwitch) {
    Open({3.0f, "Additive"});
    const float at = StepUntilGameScene(10.0f);
    EXPECT_GE(at, 3.1f);
    EXPECT_LE(at, 3.1f + 2.5f * kDt);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), kGameScene);
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->IsInvoking("ForceLoadScene"));
    // Runs to about 6.1 s, so a forced switch left pending would have fired by now.
    StepFor(3.0f);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
    EXPECT_NE(engine::SceneManager::GetSceneByBuildIndex(0), nullptr);
}

TEST_F(BootLoaderTest, AdditiveLongVideoEndingAfterTheForcedSwitchChangesNothing) {
    Open({8.0f, "Additive"});
    const float at = StepUntilGameScene(10.0f);
    EXPECT_GE(at, 5.0f);
    EXPECT_LE(at, 5.0f + 1.5f * kDt);
    EXPECT_TRUE(video->isPlaying());
    EXPECT_FALSE(loader->IsInvoking("ActivateScene"));
    engine::Scene* game = engine::SceneManager::GetSceneByBuildIndex(kGameScene);
    // Takes the clock to about 9 s, so the 8 s video ends after the switch has already happened.
    StepFor(4.0f);
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(loader->IsInvoking("ActivateScene"));
    EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
    // A different pointer would mean that the scene had been loaded a second time.
    EXPECT_EQ(engine::SceneManager::GetSceneByBuildIndex(kGameScene), game);
    EXPECT_EQ(&engine::SceneManager::GetActiveScene(), game);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(BootLoaderTest, ForcedSwitchCancelsTheSwitchAfterAVideoThatEndedJustBefore) {
    // Ends at 4.95 s, so its 0.1 s wait would run past the 5 s forced switch.
    Open({4.95f - kDt, "Additive"});
    // Frame 299 lands in the narrow gap between the video's end and 5 s. The asserts stop the test
    // if the gap is missed, since the later checks would then prove nothing.
    StepFor(4.98f);
    ASSERT_FALSE(video->isPlaying());
    ASSERT_TRUE(loader->IsInvoking("ActivateScene"));
    const float at = StepUntilGameScene(10.0f);
    EXPECT_GE(at, 5.0f);
    EXPECT_LE(at, 5.0f + 1.5f * kDt);
    EXPECT_FALSE(loader->IsInvoking("ActivateScene"));
    EXPECT_FALSE(loader->IsInvoking("ForceLoadScene"));
}

struct NeverPlaying {
    const char* name;
    BootScene boot;
    const char* clipFile;  // "" or "truncated"
};

class BootLoaderNeverPlayingTest : public BootLoaderTest,
                                   public ::testing::WithParamInterface<NeverPlaying> {};

TEST_P(BootLoaderNeverPlayingTest, StillReachesTheGameSceneAtTheForcedSwitchTime) {
    clipFile = GetParam().clipFile;
    Open(GetParam().boot);
    // A 3 s video that played would have led to the switch at about 3.1 s, so the absence of the
    // game scene here shows that no video end was acted on.
    StepFor(4.9f);
    EXPECT_FALSE(GameSceneLoaded());
    EXPECT_FALSE(log.Contains(kNeverPlayed));
    const float at = StepUntilGameScene(10.0f);
    // The load only starts now, so it takes its reading frame before it activates.
    EXPECT_GE(at, 5.0f);
    // Frames 300 to 303 pass, two more than when the load has been ready since the video started.
    EXPECT_LE(at, 5.0f + 3.5f * kDt);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), kGameScene);
    EXPECT_EQ(log.Count(kNeverPlayed), 1);
    int namingTheClip = 0;
    for (const engine::LogLine& line : log.lines())
        if (line.text.find("Video/Splash.mp4\" on Splash cannot be played") != std::string::npos)
            ++namingTheClip;
    EXPECT_EQ(namingTheClip, clipFile.empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, BootLoaderNeverPlayingTest,
                         ::testing::Values(NeverPlaying{"NoVideoPlayer", {std::nullopt, "Single", false}, ""},
                                           NeverPlaying{"VideoStoppedEveryFrame", {3.0f, "Single", true}, ""},
                                           NeverPlaying{
                                               "TruncatedClip", {3.0f, "Single", false}, "truncated"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
