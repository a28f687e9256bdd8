#include "app/run/game_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run/exit_status.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/guidance/camera_manager.hpp"
#include "game/support/scratch_data_dir.hpp"

namespace {

// Frames of a fixed length until `limit`, with a hook run inside each frame's turn.
class CountedFrames : public app::FrameSource {
public:
    explicit CountedFrames(long long limit) : _limit(limit) {}

    std::optional<float> NextFrame() override {
        if (given >= _limit) return std::nullopt;
        ++given;
        return kFrame;
    }
    void EndFrame() override {
        ++ended;
        if (onFrame) onFrame(ended);
    }
    void PrintFigures(const app::RunFigures& figures) const override { printed = figures; }

    static constexpr float kFrame = 0.25f;
    long long given = 0;
    long long ended = 0;
    std::function<void(long long)> onFrame;
    mutable std::optional<app::RunFigures> printed;

private:
    long long _limit;
};

// Puts back the content folder a run points elsewhere.
class GameRunTest : public ::testing::Test {
protected:
    GameRunTest() : _content(engine::Application::contentDirectory()) {
        engine::Log::SetConsoleEnabled(false);
    }
    ~GameRunTest() override {
        engine::Application::SetContentDirectory(_content);
        engine::Application::ResetQuit();
        engine::Log::SetConsoleEnabled(true);
    }

    app::Options OptionsFor(const ScratchDataDir& data, std::string content = TROWEL_SOURCE_CONTENT_DIR) {
        app::Options options;
        options.dataDir = data.path.string();
        options.contentDir = std::move(content);
        options.seed = 1;
        return options;
    }

private:
    std::string _content;
};

TEST_F(GameRunTest, StepsEveryFrameItsSourceGivesAndReportsThem) {
    ScratchDataDir data("trowel-run-");
    app::GameRun run(OptionsFor(data));
    CountedFrames frames(12);
    EXPECT_EQ(run.Run(frames), app::kExitOk);
    EXPECT_EQ(frames.ended, 12);
    ASSERT_TRUE(frames.printed);
    EXPECT_EQ(frames.printed->frames, 12);
    EXPECT_DOUBLE_EQ(frames.printed->gameSeconds, 12 * CountedFrames::kFrame);
}

TEST_F(GameRunTest, BadContentEndsTheRunWithItsOwnStatusAndStillReports) {
    ScratchDataDir data("trowel-run-");
    app::GameRun run(OptionsFor(data, std::string(TROWEL_TEST_DATA_DIR) + "/content_bad"));
    CountedFrames frames(12);
    EXPECT_EQ(run.Run(frames), app::kExitBadContent);
    EXPECT_EQ(frames.ended, 0);
    ASSERT_TRUE(frames.printed);
    EXPECT_EQ(frames.printed->frames, 0);
}

// A stop asked for while a frame runs (a signal, the game quitting) ends the run before the next.
TEST_F(GameRunTest, AStopOrAQuitEndsTheRunBeforeTheNextFrame) {
    for (const bool quit : {false, true}) {
        ScratchDataDir data("trowel-run-");
        app::GameRun run(OptionsFor(data));
        CountedFrames frames(100);
        frames.onFrame = [&](long long frame) {
            if (frame != 3) return;
            if (quit)
                engine::Application::Quit();
            else
                run.RequestStop();
        };
        EXPECT_EQ(run.Run(frames), app::kExitOk) << "quit " << quit;
        EXPECT_EQ(frames.given, 3) << "quit " << quit;
        ASSERT_TRUE(frames.printed);
        EXPECT_EQ(frames.printed->frames, 3) << "quit " << quit;
    }
}

// Level 1's tutorial plays the dig shot itself at its start and lowers that camera when its
// shot ends; the command line's shot of the same camera comes back and holds to the end.
TEST_F(GameRunTest, AShotFromTheCommandLineHoldsItsCameraPastTheTutorialsOwnShot) {
    ScratchDataDir data("trowel-run-");
    app::Options options = OptionsFor(data);
    options.scene = 1;
    options.shot = "DigTutorialCam";
    app::GameRun run(options);
    CountedFrames frames(48);  // 12 s
    std::vector<int> priorities;
    frames.onFrame = [&](long long) {
        const CameraManager* cameras = engine::FindObjectOfType<CameraManager>();
        const engine::VirtualCamera* camera = cameras ? cameras->GetCamera("DigTutorialCam") : nullptr;
        priorities.push_back(camera ? camera->priority : -1);
    };
    EXPECT_EQ(run.Run(frames), app::kExitOk);
    ASSERT_EQ(priorities.size(), 48u);
    EXPECT_EQ(priorities[2], CameraManager::ShotPriority);
    EXPECT_NE(std::find(priorities.begin(), priorities.end(), CameraManager::RestingPriority),
              priorities.end())
        << "the tutorial's own shot never ended";
    EXPECT_EQ(priorities.back(), CameraManager::ShotPriority);
}

// A host that owns the loop (a browser's animation frames) calls the frame itself: the same
// frames, the same summary, and a frame that throws ends the run with a failure.
TEST_F(GameRunTest, AHostsOwnLoopDrivesTheRunFrameByFrame) {
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "a frame throws" : "plain");
        ScratchDataDir data("trowel-run-");
        app::GameRun run(OptionsFor(data));
        CountedFrames frames(5);
        if (throws)
            frames.onFrame = [](long long frame) {
                if (frame == 2) throw std::runtime_error("the picture broke");
            };
        ASSERT_FALSE(run.Start(frames));
        int calls = 0;
        while (run.Frame()) ++calls;
        EXPECT_EQ(calls, throws ? 1 : 5);
        EXPECT_FALSE(run.Frame()) << "an ended run stays ended";
        EXPECT_EQ(run.Finish(), throws ? app::kExitFailure : app::kExitOk);
        ASSERT_TRUE(frames.printed);
        // The second frame was stepped before its drawing threw.
        EXPECT_EQ(frames.printed->frames, throws ? 2 : 5);
    }
}

}  // namespace
