/*
 * Drives AnalyticsManager through its public reports and checks what a recording wrapper receives
 * in place of the real SDK, along with the lines that get logged. Reports made before
 * initialisation wait in a queue, and initialising releases them through the provider or drops
 * them. That queue is static and outlives each manager, so a test that queues something must also
 * initialise some manager before it ends. Expected lines are compared as whole lists, which makes
 * order and the absence of extra calls part of most checks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics/manager/analytics_manager.hpp"
#include "analytics_test_support.hpp"
#include "engine/core/log.hpp"

using namespace Quorvanta::Analytics;
using analytics_test::RecordingWrapper;
using analytics_test::Settings;
using analytics_test::WrapperCalls;
using Lines = std::vector<std::string>;

namespace {

// The event name is appended directly, so the trailing space has to stay.
const std::string kQueuing = "QUORVANTA ANALYTICS: Providers not initialized. Queuing event ";

// A leftover report makes the ASSERT in SetUp skip the test body, so one test's leak is not
// mistaken for another's result.
struct AnalyticsManagerTest : ::testing::Test {
    // The queue belongs to the program: every test must leave it empty.
    void SetUp() override { ASSERT_EQ(AnalyticsManager::queuedEventCount(), 0); }
    void TearDown() override { EXPECT_EQ(AnalyticsManager::queuedEventCount(), 0); }

    // Managers made here within one test all record into the same `calls`, so their lines end up
    // in one list.
    std::unique_ptr<AnalyticsManager> Make(bool loggingEnabled = true) {
        return std::make_unique<AnalyticsManager>(*Settings(loggingEnabled),
                                                  std::make_unique<RecordingWrapper>(calls));
    }

    // As a fixture member this outlives the managers local to a test body, whose wrappers write
    // into it.
    WrapperCalls calls;
    engine::LogCapture log;
};

TEST_F(AnalyticsManagerTest, QueuedReportsReachTheSdkInOrderAfterInitialisation) {
    auto manager = Make();
    manager->OnGameStarted("3");
    manager->OnGameCompleted("3");
    manager->OnCustomEvent("Shop:Open");
    manager->OnCustomEvent("Shop:Spend", 25.5f);
    manager->OnGameFailed(12.0f, "4");
    EXPECT_TRUE(calls.lines.empty());
    EXPECT_EQ(AnalyticsManager::queuedEventCount(), 5);

    manager->QuorvantaInitialize(true, "user-1");

    EXPECT_EQ(calls.lines,
              (Lines{"Instantiate user-1", "Progress 1 '3' -", "Progress 2 '3' -", "Design 'Shop:Open' -",
                     "Design 'Shop:Spend' 25.500000", "Progress 3 '4' 12"}));
    const std::string tag = "QUORVANTA ANALYTICS | [GameAnalyticsProvider]: ";
    // Completed and failed levels are both logged as GameFinished; only the wrapper lines tell
    // them apart. The pending count is logged after the provider initialises and before the first
    // queued report is sent.
    EXPECT_EQ(log.texts(), (Lines{
                               kQueuing + "GameStarted",
                               kQueuing + "GameFinished",
                               kQueuing + "Shop:Open",
                               kQueuing + "Shop:Spend",
                               kQueuing + "GameFinished",
                               tag + "GameAnalytics Initialized",
                               "QUORVANTA ANALYTICS: Tracking pending events: 5",
                               tag + "Sending event GameStarted",
                               tag + "Sending event GameFinished",
                               tag + "Sending event Shop:Open",
                               tag + "Sending event Shop:Spend",
                               tag + "Sending event GameFinished",
                           }));
}

TEST_F(AnalyticsManagerTest, ReportsAfterInitialisationGoOutAtOnce) {
    auto manager = Make();
    manager->QuorvantaInitialize(true, "user-1");
    log.Clear();
    manager->OnGameStarted("1");
    EXPECT_EQ(calls.lines.back(), "Progress 1 '1' -");
    EXPECT_FALSE(log.Contains(kQueuing + "GameStarted"));
    EXPECT_TRUE(log.Contains("QUORVANTA ANALYTICS | [GameAnalyticsProvider]: Sending event GameStarted"));
}

// Only a missing level becomes "game"; an empty string is a level name in its own right and is
// sent as ''.
TEST_F(AnalyticsManagerTest, LevelNumberOfNoneIsGameAndEmptyStaysEmpty) {
    struct Case {
        std::optional<std::string> level;
        std::string sent;
    };
    // The recorder is shared by all cases, so it is emptied before each new manager; otherwise the
    // full-list comparison would see earlier cases.
    for (const Case& c : {Case{std::nullopt, "game"}, Case{"", ""}, Case{"12", "12"}}) {
        calls.lines.clear();
        auto manager = Make();
        manager->QuorvantaInitialize(true, "u");
        manager->OnGameStarted(c.level);
        manager->OnGameCompleted(c.level);
        manager->OnGameFailed(c.level);
        // The overloads taking a score first must treat the level as the others do, and end in the
        // score instead of "-".
        manager->OnGameCompleted(1.0f, c.level);
        manager->OnGameFailed(2.0f, c.level);
        const std::string p = " '" + c.sent + "' ";
        EXPECT_EQ(calls.lines,
                  (Lines{"Instantiate u", "Progress 1" + p + "-", "Progress 2" + p + "-",
                         "Progress 3" + p + "-", "Progress 2" + p + "1", "Progress 3" + p + "2"}))
            << "level " << c.level.value_or("<none>");
    }
}

// Negative scores separate truncation from rounding down: -0.5 is sent as 0 and -99.9 as -99,
// where a floor would give -1 and -100.
TEST_F(AnalyticsManagerTest, ScoresAreTruncatedTowardZero) {
    struct Case {
        float score;
        std::string sent;
    };
    // One manager serves every case because only the last recorded line is checked.
    auto manager = Make(false);
    manager->QuorvantaInitialize(true, "u");
    for (const Case& c :
         {Case{100.0f, "100"}, Case{99.9f, "99"}, Case{0.5f, "0"}, Case{-0.5f, "0"}, Case{-99.9f, "-99"}}) {
        manager->OnGameCompleted(c.score, "5");
        EXPECT_EQ(calls.lines.back(), "Progress 2 '5' " + c.sent) << c.score;
        manager->OnGameFailed(c.score, "5");
        EXPECT_EQ(calls.lines.back(), "Progress 3 '5' " + c.sent) << c.score;
    }
}

TEST_F(AnalyticsManagerTest, RefusedConsentDisablesTheProviderForGood) {
    auto manager = Make();
    manager->OnGameStarted("1");
    // Refusal also empties the queue, so the report for level 1 is discarded rather than kept for
    // a later consent.
    manager->QuorvantaInitialize(false, "user-1");
    manager->OnGameStarted("2");
    manager->OnCustomEvent("x", 1.0f);
    // Consent given after a refusal changes nothing: not even an Instantiate line is recorded.
    manager->QuorvantaInitialize(true, "user-1");
    manager->OnGameCompleted("2");

    EXPECT_TRUE(calls.lines.empty());
    // The provider listens through these four events, so having no observers on them is what keeps
    // later reports from reaching it.
    EXPECT_FALSE(manager->onGameStartedEvent().HasObservers());
    EXPECT_FALSE(manager->onGameFinishedEvent().HasObservers());
    EXPECT_FALSE(manager->onCustomEvent().HasObservers());
    EXPECT_FALSE(manager->onCustomValueEvent().HasObservers());
    EXPECT_FALSE(log.Contains("QUORVANTA ANALYTICS | [GameAnalyticsProvider]: Sending event GameStarted"));
}

TEST_F(AnalyticsManagerTest, PublisherInitialiseWithConsentForwardsWithoutInitialisingTheSdk) {
    auto manager = Make();
    manager->OnGameStarted("1");
    manager->OnCustomEvent("Tap");
    // Drops the two queuing lines, leaving only what happens from the publisher's initialisation
    // onwards.
    log.Clear();
    manager->PublisherInitialize(true);
    manager->OnGameCompleted(50.0f, "1");

    // There is no Instantiate line here: the queued reports go out first, then the later one
    // directly, on an SDK this path does not start.
    EXPECT_EQ(calls.lines, (Lines{"Progress 1 '1' -", "Design 'Tap' -", "Progress 2 '1' 50"}));
    // Two reports were waiting, so 2 is the count the other initialisation path would have logged.
    EXPECT_FALSE(log.Contains("QUORVANTA ANALYTICS: Tracking pending events: 2"));
    EXPECT_TRUE(manager->providersInitialized());
}

// The report made after the refusal is neither sent nor queued, which the zero count shows.
TEST_F(AnalyticsManagerTest, PublisherInitialiseWithoutConsentDropsEverything) {
    auto manager = Make();
    manager->OnGameStarted("1");
    manager->PublisherInitialize(false);
    manager->OnGameStarted("2");
    EXPECT_TRUE(calls.lines.empty());
    EXPECT_EQ(AnalyticsManager::queuedEventCount(), 0);
}

// A repeated call is not ignored: the SDK is instantiated again with the new user id, while the
// pending count is 0 as nothing was queued.
TEST_F(AnalyticsManagerTest, SecondInitialisationInitialisesTheProvidersAgain) {
    auto manager = Make();
    manager->QuorvantaInitialize(true, "a");
    manager->QuorvantaInitialize(true, "b");
    EXPECT_EQ(calls.lines, (Lines{"Instantiate a", "Instantiate b"}));
    EXPECT_TRUE(log.Contains("QUORVANTA ANALYTICS: Tracking pending events: 0"));
}

TEST_F(AnalyticsManagerTest, WithoutBothAndroidKeysThereIsNoProvider) {
    struct Case {
        nlohmann::json gameKey;
        nlohmann::json secretKey;
        int providers;
    };
    // Either key being exactly "ignore", empty or null is enough to leave the provider out. The
    // match is case-sensitive, so "Ignore" with "IGNORE" counts as a real pair.
    for (const Case& c : {Case{"ignore", "secret", 0}, Case{"game", "ignore", 0}, Case{"", "secret", 0},
                          Case{nullptr, "secret", 0}, Case{"game", nullptr, 0}, Case{"Ignore", "IGNORE", 1},
                          Case{"game", "secret", 1}}) {
        calls.lines.clear();
        auto settings = AnalyticsSettings::FromFields(
            {{"_gameAnalyticsAndroidGameKey", c.gameKey}, {"_gameAnalyticsAndroidSecretKey", c.secretKey}});
        AnalyticsManager manager(*settings, std::make_unique<RecordingWrapper>(calls));
        EXPECT_EQ(manager.providerCount(), c.providers) << c.gameKey << " " << c.secretKey;
        // Reports are queued even when no provider exists, so the initialisation below is needed
        // in each case to empty the shared queue.
        manager.OnGameStarted("1");
        manager.QuorvantaInitialize(true, "u");
        manager.OnGameCompleted("1");
        // With a provider the three lines are Instantiate, the started report and the completed
        // one.
        EXPECT_EQ(calls.lines.size(), c.providers ? 3u : 0u);
    }
}

// Switching logging off silences the log only: the instantiation and the three reports still
// arrive, four lines in all.
TEST_F(AnalyticsManagerTest, LoggingOffWritesNoLines) {
    auto manager = Make(false);
    manager->OnGameStarted("1");
    manager->OnCustomEvent("x");
    manager->QuorvantaInitialize(true, "u");
    manager->OnGameFailed("1");
    EXPECT_EQ(calls.lines.size(), 4u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AnalyticsManagerTest, QueueIsSharedAndReleasedByWhicheverFacadeInitialisesNext) {
    // Declared before `earlier` so that it is destroyed after the wrapper that records into it.
    WrapperCalls earlierCalls;
    AnalyticsManager earlier(*Settings(), std::make_unique<RecordingWrapper>(earlierCalls));
    earlier.OnGameStarted("1");

    auto later = Make();
    later->OnGameStarted("2");
    // Releases both waiting reports, although `earlier` itself is never initialised and so records
    // no Instantiate line.
    later->QuorvantaInitialize(true, "u");

    EXPECT_TRUE(log.Contains("QUORVANTA ANALYTICS: Tracking pending events: 2"));
    // Each report travels on the facade that took it.
    EXPECT_EQ(earlierCalls.lines, (Lines{"Progress 1 '1' -"}));
    EXPECT_EQ(calls.lines, (Lines{"Instantiate u", "Progress 1 '2' -"}));
}

// The inner block destroys the manager, its wrapper and its recorder while its report is still
// queued, so releasing that entry must not reach any of them.
TEST_F(AnalyticsManagerTest, ReportOfADestroyedFacadeIsDroppedWhenTheQueueIsReleased) {
    {
        WrapperCalls goneCalls;
        AnalyticsManager gone(*Settings(), std::make_unique<RecordingWrapper>(goneCalls));
        gone.OnGameStarted("1");
    }
    auto later = Make();
    later->OnGameStarted("2");
    later->QuorvantaInitialize(true, "u");
    // The count still includes the destroyed manager's entry, so 2 are announced and 1 is sent.
    EXPECT_TRUE(log.Contains("QUORVANTA ANALYTICS: Tracking pending events: 2"));
    EXPECT_EQ(calls.lines, (Lines{"Instantiate u", "Progress 1 '2' -"}));
}

}  // namespace
