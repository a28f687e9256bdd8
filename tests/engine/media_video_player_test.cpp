/*
 * Checks when a VideoPlayer starts, advances, ends, loops and gives up, without decoding any
 * video. The tests call Play and then step the engine by fixed amounts, counting loopPointReached
 * events and reading isPlaying and time. The fixture's subscriber expects a player that has
 * already stopped, which holds for clips that do not loop. Later tests cover clips that cannot be
 * played and a decoder that replaces the player's own clock.
 */
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/media/video_player.hpp"

using namespace engine;

namespace {

struct VideoTest : ::testing::Test {
    VideoTest() {
        video.clip = "Video/splash.mp4";
        video.clipLength = 3.0f;
        video.loopPointReached.Add([this](VideoPlayer& v) {
            ++ends;
            endedAt = Time::unscaledTime();
            EXPECT_FALSE(v.isPlaying());
        });
    }
    // engine must stay declared above video, whose initialiser creates a GameObject; members are
    // built in this order, and the constructor body runs after all of them.
    Engine engine;
    VideoPlayer& video = GameObject::Create("splash").AddComponent<VideoPlayer>();
    int ends = 0;
    float endedAt = -1.0f;
};

TEST_F(VideoTest, EndsOnceAfterItsLengthAndStops) {
    video.Play();
    EXPECT_TRUE(video.isPlaying());
    // Play came before the first Step, so every step counts: 23 x 0.125 = 2.875 s is short of 3,
    // and the next step reaches 3.0 exactly. An eighth has no rounding in binary.
    for (int i = 0; i < 23; ++i) engine.Step(0.125f);
    EXPECT_TRUE(video.isPlaying());
    EXPECT_EQ(ends, 0);
    for (int i = 0; i < 20; ++i) engine.Step(0.125f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(video.isPlaying());
    EXPECT_FLOAT_EQ(endedAt, 3.0f);  // played on frames 1..24 after the Play frame 0
    EXPECT_FLOAT_EQ(video.time(), 3.0f);
}

TEST_F(VideoTest, RunsOnUnscaledTime) {
    Time::setTimeScale(0.0f);
    video.Play();
    // 31 steps rather than 30 leave room for rounding in the sum of 0.1f.
    for (int i = 0; i < 31; ++i) engine.Step(0.1f);
    Time::setTimeScale(1.0f);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoTest, TheFramePlayIsCalledInDoesNotCount) {
    // Started from a component's Start, as a boot scene does: the clip starts at zero.
    struct Starter : Component {
        VideoPlayer* video = nullptr;
        void Start() override { video->Play(); }
    };
    GameObject::Create("boot").AddComponent<Starter>().video = &video;
    // Start runs inside this step, so its 0.5 s are not added to the clip; the next step's are.
    engine.Step(0.5f);
    EXPECT_TRUE(video.isPlaying());
    EXPECT_FLOAT_EQ(video.time(), 0.0f);
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(video.time(), 0.5f);
}

TEST_F(VideoTest, LoopingRaisesAtEveryWrapAndKeepsPlaying) {
    video.isLooping = true;
    video.clipLength = 1.0f;
    int wraps = 0;
    // The fixture's subscriber expects the player to be stopped, but a looping one still plays
    // when the event is raised.
    video.loopPointReached.Clear();
    video.loopPointReached.Add([&](VideoPlayer& v) {
        ++wraps;
        EXPECT_TRUE(v.isPlaying());
    });
    video.Play();
    // 2.5 s of a 1 s clip wrap twice, and the remainder of 0.5 s carries over into the third
    // round.
    for (int i = 0; i < 25; ++i) engine.Step(0.1f);
    EXPECT_EQ(wraps, 2);
    EXPECT_NEAR(video.time(), 0.5f, 1e-4f);
}

TEST_F(VideoTest, StopRewindsAndNeverReportsAnEnd) {
    video.Play();
    engine.Step(0.1f);
    engine.Step(1.0f);
    video.Stop();
    EXPECT_FALSE(video.isPlaying());
    EXPECT_FLOAT_EQ(video.time(), 0.0f);
    for (int i = 0; i < 40; ++i) engine.Step(0.1f);
    EXPECT_EQ(ends, 0);
}

struct Unplayable {
    const char* label;
    std::string clip;
    float length;
    const char* warning;
};

void PrintTo(const Unplayable& c, std::ostream* os) {
    *os << c.label;
}

// Holds both the clip path and the object name, so it must match the rows below and the object
// created in the test.
constexpr const char* kCannotPlay = "Video \"Video/splash.mp4\" on splash cannot be played; it ends at once";

class UnplayableVideo : public ::testing::TestWithParam<Unplayable> {};

TEST_P(UnplayableVideo, EndsOnTheNextFrameWithAWarning) {
    Engine engine;
    LogCapture log;
    auto& video = GameObject::Create("splash").AddComponent<VideoPlayer>();
    video.clip = GetParam().clip;
    video.clipLength = GetParam().length;
    int ends = 0;
    bool playingInUpdate = false;
    struct Watcher : Component {
        VideoPlayer* video = nullptr;
        bool* seen = nullptr;
        // Latches to true once playing has been seen. Both pointers are null until the test sets
        // them, which it does before the first Step.
        void Update() override { *seen = *seen || video->isPlaying(); }
    };
    auto& watcher = GameObject::Create("boot").AddComponent<Watcher>();
    watcher.video = &video;
    watcher.seen = &playingInUpdate;
    video.loopPointReached.Add([&](VideoPlayer&) { ++ends; });

    video.Play();
    // Play itself logs the warning, before any Step; the end event waits for the next frame.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines()[0].text, GetParam().warning);
    EXPECT_EQ(ends, 0);
    engine.Step(0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(video.isPlaying());
    // A waiting scene that polls isPlaying in Update still saw it play for that frame.
    EXPECT_TRUE(playingInUpdate);
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_EQ(ends, 1);
}

// NaN has a row of its own because every ordered comparison with it is false, so a check such as
// length <= 0 would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Clips, UnplayableVideo,
    ::testing::Values(Unplayable{"NoClip", "", 3.0f, "Video player splash has no clip; it ends at once"},
                      Unplayable{"ZeroLength", "Video/splash.mp4", 0.0f, kCannotPlay},
                      Unplayable{"NegativeLength", "Video/splash.mp4", -1.0f, kCannotPlay},
                      Unplayable{"NotANumber", "Video/splash.mp4", std::numeric_limits<float>::quiet_NaN(),
                                 kCannotPlay}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(VideoTest, PlayOnAwakeStartsAtTheFirstFrame) {
    auto& other = GameObject::Create("intro").AddComponent<VideoPlayer>();
    other.clip = "Video/intro.mp4";
    other.clipLength = 1.0f;
    // Set after AddComponent has returned, yet it still takes effect, because the flag is acted on
    // during the first Step.
    other.playOnAwake = true;
    EXPECT_FALSE(other.isPlaying());
    engine.Step(0.1f);
    EXPECT_TRUE(other.isPlaying());
}

TEST_F(VideoTest, ASubscriberMayReplayTheVideoFromTheEndEvent) {
    video.clipLength = 0.5f;
    // Added after the fixture's subscriber, so that one still sees the player stopped before this
    // one restarts it. Twelve steps make 1.2 s, with ends near 0.5 and 1.0; the third, near 1.5,
    // is not reached.
    video.loopPointReached.Add([](VideoPlayer& v) { v.Play(); });
    video.Play();
    for (int i = 0; i < 12; ++i) engine.Step(0.1f);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(video.isPlaying());
}

TEST_F(VideoTest, ADecoderTakesOverTheClockAndTheEnd) {
    video.Play();
    engine.Step(0.1f);
    video.DriveFromDecoder();
    // The player's own clock would have ended the 3 s clip long ago.
    for (int i = 0; i < 50; ++i) engine.Step(0.1f);
    EXPECT_TRUE(video.isPlaying());
    EXPECT_EQ(ends, 0);
    // The event is raised inside this call, with no Step; a second call finds the player stopped
    // and raises nothing.
    video.DecoderReachedEnd();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(video.isPlaying());
    video.DecoderReachedEnd();
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoTest, ADecoderFailureStopsThePlayerWithoutAnEnd) {
    video.Play();
    engine.Step(0.1f);
    video.DriveFromDecoder();
    // A failure also gives up decoder control, and the 5 s stepped afterwards show that the
    // player's own clock does not resume and raise an end.
    video.DecoderFailed();
    EXPECT_FALSE(video.isPlaying());
    EXPECT_FALSE(video.decoderDriven());
    for (int i = 0; i < 50; ++i) engine.Step(0.1f);
    EXPECT_EQ(ends, 0);
}

}  // namespace
