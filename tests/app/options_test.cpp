/*
 * Checks how command-line arguments become app::Options and how scripted key presses reach the
 * engine. The parsing tests go through Parse, which builds an argument array and hands it to
 * ParseOptions, and refused input has to surface as std::invalid_argument. The last test skips the
 * command line: it gives KeyScript its presses directly, runs one Apply and one Step per frame,
 * and reads the keys back through the static engine::Input.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/run/key_script.hpp"
#include "app/run/options.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "play/autoplay/autoplay_bot.hpp"

namespace {

app::Options Parse(std::vector<std::string> args) {
    // ParseOptions gets the array as main would, with the program name in slot 0 and the real
    // arguments after it.
    args.insert(args.begin(), "trowel");
    // These pointers borrow the strings in args, so they are gathered only after the insert, which
    // may move the strings. No closing null pointer is added, so the count is the array's only
    // bound.
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    return app::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

// Each would run nothing, run for ever or write outside any data directory.
TEST(Options, RefusesValuesThatWouldRunNothingOrWriteAtTheRoot) {
    // The rows fail in different ways: values that are not finite, values outside the range, text
    // left over after a number (1e6x, although 1e6 is the allowed maximum), empty strings, and
    // 4294967296, which is one more than 32 unsigned bits can hold.
    const std::vector<std::vector<std::string>> refused = {
        {"--seconds", "inf"}, {"--seconds", "-inf"},    {"--seconds", "nan"},  {"--seconds", "1e30"},
        {"--seconds", "-1"},  {"--seconds", "1000001"}, {"--seconds", "1e6x"}, {"--data-dir", ""},
        {"--frames", "-1"},   {"--seed", "4294967296"}, {"--scene", "100001"}, {"--shot", ""},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        EXPECT_THROW(Parse(args), std::invalid_argument);
    }
}

TEST(Options, AcceptsTheDocumentedRange) {
    EXPECT_EQ(Parse({"--seconds", "0"}).seconds, 0.0);
    // Both ends belong to the range: 0 and 1000000 pass here, while -1 and 1000001 are refused
    // above.
    EXPECT_EQ(Parse({"--seconds", "1000000"}).seconds, app::Options::kMaxSeconds);
    EXPECT_EQ(Parse({"--seconds", "2.5"}).seconds, 2.5);
    EXPECT_EQ(Parse({"--data-dir", "/tmp/x"}).dataDir, std::optional<std::string>("/tmp/x"));
    EXPECT_EQ(Parse({"--shot", "MoneyTutorialCam"}).shot, std::optional<std::string>("MoneyTutorialCam"));
}

TEST(Options, TheBotsPurchasesAreAllGatesOrNothing) {
    struct Case {
        std::vector<std::string> args;
        autoplay::PurchasePolicy policy;
    };
    // The first row leaves --autoplay-buys out, so the default text has to mean Everything. The
    // last row puts it before --autoplay to show that the order does not matter.
    const Case cases[] = {
        {{"--autoplay"}, autoplay::PurchasePolicy::Everything},
        {{"--autoplay", "--autoplay-buys", "all"}, autoplay::PurchasePolicy::Everything},
        {{"--autoplay", "--autoplay-buys", "gates"}, autoplay::PurchasePolicy::GatesOnly},
        {{"--autoplay-buys", "nothing", "--autoplay"}, autoplay::PurchasePolicy::Nothing},
    };
    for (const Case& c : cases) {
        const app::Options options = Parse(c.args);
        autoplay::PurchasePolicy policy = autoplay::PurchasePolicy::Everything;
        // Options keeps the policy as text, and this call turns it into the enum through its
        // second argument. ASSERT ends the test on a failed conversion, so the comparison below
        // never judges a policy that was not set.
        ASSERT_TRUE(autoplay::ParsePurchasePolicy(options.autoplayBuys, policy)) << options.autoplayBuys;
        EXPECT_EQ(policy, c.policy) << options.autoplayBuys;
    }
    // ParseOptions rejects an unknown word itself, before anyone converts the text to a policy.
    EXPECT_THROW(Parse({"--autoplay-buys", "upgrades"}), std::invalid_argument);
    EXPECT_THROW(Parse({"--autoplay-buys"}), std::invalid_argument);
}

TEST(Options, ScreenshotDrawsAHundredAndTwentyFramesUnlessToldOtherwise) {
    EXPECT_EQ(Parse({"--screenshot", "shot.png"}).frames, 120);
    EXPECT_EQ(Parse({"--screenshot", "shot.png", "--frames", "30"}).frames, 30);
    // With --frames first, the 120 must not overwrite the 30, so it can only be a fallback for
    // when no count was given.
    EXPECT_EQ(Parse({"--frames", "30", "--screenshot", "shot.png"}).frames, 30);
    EXPECT_EQ(*Parse({"--screenshot", "shot.png"}).screenshot, "shot.png");
    EXPECT_FALSE(Parse({}).frames);
}

TEST(Options, SpeedIsAWholeNumberOfFramesFromOneToAThousand) {
    EXPECT_EQ(Parse({}).speed, 1);
    EXPECT_EQ(Parse({"--autoplay", "--speed", "20"}).speed, 20);
    EXPECT_EQ(Parse({"--speed", "1000"}).speed, 1000);
    // Covers zero and below, words, a fraction, empty text, one past the maximum, and a
    // twenty-digit number too large even for 64 bits.
    for (const char* bad : {"0", "-3", "fast", "2.5", "", "1001", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        // A try block stands in for EXPECT_THROW because the message is checked too: it has to
        // name the option at fault.
        try {
            Parse({"--speed", bad});
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find("--speed"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(Parse({"--speed"}), std::invalid_argument);
}

TEST(Options, WindowSizeIsWidthByHeightWithinTheSettingsBounds) {
    const app::Options phone = Parse({"--window-size", "390x844", "--gles"});
    EXPECT_EQ(phone.windowWidth, 390);
    EXPECT_EQ(phone.windowHeight, 844);
    EXPECT_TRUE(phone.gles);
    EXPECT_FALSE(Parse({}).windowWidth);
    EXPECT_FALSE(Parse({}).gles);
    // Covers a missing side, a third number, plain words, and sides out of bounds: a width of 319
    // is refused where 390 passes.
    for (const char* bad : {"390", "390x", "x844", "390x844x2", "319x844", "390x16385", "wide", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Parse({"--window-size", bad}), std::invalid_argument);
    }
}

TEST(Options, PressesNameAKeyAndAFrame) {
    // Commas separate presses within one option, and a repeated option appends to the list. The
    // presses stay in the order given, not sorted by frame: 10, 30, 5.
    const app::Options options = Parse({"--press", "L@10,P@30", "--press", "F1@5"});
    ASSERT_EQ(options.presses.size(), 3u);
    EXPECT_EQ(options.presses[0].key, "L");
    EXPECT_EQ(options.presses[0].frame, 10);
    EXPECT_EQ(options.presses[1].key, "P");
    EXPECT_EQ(options.presses[2].key, "F1");
    EXPECT_EQ(options.presses[2].frame, 5);
    // A trailing comma counts as an empty press and is refused, and F2 is no valid key even though
    // F1 is.
    for (const char* bad : {"L", "L@", "@3", "F2@1", "Shift@2", "L@-1", "L@3,", "L@x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Parse({"--press", bad}), std::invalid_argument);
    }
    EXPECT_THROW(Parse({"--screenshot", ""}), std::invalid_argument);
}

TEST(KeyScript, TapsEachEngineKeyForOneFrameAndLeavesF1ToTheWindow) {
    engine::Engine engine;
    // Two keys share frame 2, so one Apply has to press both. The lower-case "l" must find the
    // same key as "L".
    app::KeyScript keys({{"l", 2}, {"5", 2}, {"F1", 1}});
    const auto down = [] {
        return std::vector<bool>{engine::Input::GetKey(engine::KeyCode::L),
                                 engine::Input::GetKey(engine::KeyCode::Alpha5)};
    };
    // Apply comes before Step and the keys are read after it. Frame 2 shows both down, and frame 3
    // shows that they came up again without being told to.
    for (long long frame = 0; frame < 4; ++frame) {
        keys.Apply(frame);
        engine.Step(1.0f / 60);
        const bool tapped = frame == 2;
        EXPECT_EQ(down(), (std::vector<bool>{tapped, tapped})) << "frame " << frame;
    }
    EXPECT_EQ(app::KeyScript::KeyFor("F1"), engine::KeyCode::None);
}

}  // namespace
