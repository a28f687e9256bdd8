#include "app/run/options.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/run/key_script.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"

namespace {

app::Options Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "trowel");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, ScreenshotDrawsAHundredAndTwentyFramesUnlessToldOtherwise) {
    EXPECT_EQ(Parse({"--screenshot", "shot.png"}).frames, 120);
    EXPECT_EQ(Parse({"--screenshot", "shot.png", "--frames", "30"}).frames, 30);
    EXPECT_EQ(Parse({"--frames", "30", "--screenshot", "shot.png"}).frames, 30);
    EXPECT_EQ(*Parse({"--screenshot", "shot.png"}).screenshot, "shot.png");
    EXPECT_FALSE(Parse({}).frames);
}

TEST(Options, SpeedIsAWholeNumberOfFramesFromOneToAThousand) {
    EXPECT_EQ(Parse({}).speed, 1);
    EXPECT_EQ(Parse({"--autoplay", "--speed", "20"}).speed, 20);
    EXPECT_EQ(Parse({"--speed", "1000"}).speed, 1000);
    for (const char* bad : {"0", "-3", "fast", "2.5", "", "1001", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        try {
            Parse({"--speed", bad});
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("--speed"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Parse({"--speed"}), std::invalid_argument);
}

TEST(Options, PressesNameAKeyAndAFrame) {
    const app::Options options = Parse({"--press", "L@10,P@30", "--press", "F1@5"});
    ASSERT_EQ(options.presses.size(), 3u);
    EXPECT_EQ(options.presses[0].key, "L");
    EXPECT_EQ(options.presses[0].frame, 10);
    EXPECT_EQ(options.presses[1].key, "P");
    EXPECT_EQ(options.presses[2].key, "F1");
    EXPECT_EQ(options.presses[2].frame, 5);
    for (const char* bad : {"L", "L@", "@3", "F2@1", "Shift@2", "L@-1", "L@3,", "L@x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Parse({"--press", bad}), std::invalid_argument);
    }
    EXPECT_THROW(Parse({"--screenshot", ""}), std::invalid_argument);
}

TEST(KeyScript, TapsEachEngineKeyForOneFrameAndLeavesF1ToTheWindow) {
    engine::Engine engine;
    app::KeyScript keys({{"l", 2}, {"5", 2}, {"F1", 1}});
    const auto down = [] {
        return std::vector<bool>{engine::Input::GetKey(engine::KeyCode::L),
                                 engine::Input::GetKey(engine::KeyCode::Alpha5)};
    };
    for (long long frame = 0; frame < 4; ++frame) {
        keys.Apply(frame);
        engine.Step(1.0f / 60);
        const bool tapped = frame == 2;
        EXPECT_EQ(down(), (std::vector<bool>{tapped, tapped})) << "frame " << frame;
    }
    EXPECT_EQ(app::KeyScript::KeyFor("F1"), engine::KeyCode::None);
}

}  // namespace
