/*
 * Runs the real wrapper against the SDK component inside a live engine and checks both ends: the
 * events held by the component and the JSON lines in its event file. The later tests go one layer
 * up, driving a sample component through the manager, which owns the wrapper. Each test starts
 * without an event file, and the wrapper must be instantiated before its events have anywhere to
 * go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/manager/analytics_manager.hpp"
#include "analytics/providers/game_analytics_wrapper.hpp"
#include "analytics/samples/send_test_events.hpp"
#include "analytics/sdk/game_analytics_sdk.hpp"
#include "analytics_test_support.hpp"
#include "engine/core/engine.hpp"

using namespace Quorvanta::Analytics;
using Sdk::GameAnalyticsSdk;
using Sdk::GAProgressionStatus;

namespace {

struct GameAnalyticsWrapperTest : ::testing::Test {
    // The event file outlives a test, so lines left by an earlier one would spoil the counts
    // below. Removing a file that does not exist is not an error.
    GameAnalyticsWrapperTest() { std::filesystem::remove(GameAnalyticsSdk::EventsFilePath()); }

    // Parses one JSON document per line. If the file was never created the stream fails to open,
    // the loop does not run and the result is empty, which the tests for silent cases rely on. A
    // malformed line throws and fails the test.
    static std::vector<nlohmann::json> EventLines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(GameAnalyticsSdk::EventsFilePath());
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // Objects are created through static calls that take no engine, yet they are found through
    // this one, so it has to be alive for the whole test.
    engine::Engine engine;
};

TEST_F(GameAnalyticsWrapperTest, InstantiateCreatesTheGameAnalyticsObjectWhenTheSceneHasNone) {
    GameAnalyticsWrapper wrapper;
    wrapper.Instantiate("user-7");

    auto all = engine.FindObjectsOfType<GameAnalyticsSdk>();
    // Stops the test here on a wrong count, because the next lines index the result.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->gameObject().name(), "GameAnalytics");
    EXPECT_TRUE(all[0]->gameObject().activeSelf());
    EXPECT_EQ(all[0]->customUserId(), "user-7");
    EXPECT_TRUE(all[0]->isInitialized());
}

TEST_F(GameAnalyticsWrapperTest, InstantiateRenamesTheObjectCarryingTheSdk) {
    // The SDK already sits on an object with another name. The wrapper has to adopt that component
    // and rename its object instead of adding a second SDK.
    GameAnalyticsSdk& placed = engine::GameObject::Create("Analytics SDK").AddComponent<GameAnalyticsSdk>();
    GameAnalyticsWrapper wrapper;
    wrapper.Instantiate("user-7");

    EXPECT_EQ(engine.FindObjectsOfType<GameAnalyticsSdk>().size(), 1u);
    EXPECT_EQ(placed.gameObject().name(), "GameAnalytics");
    EXPECT_EQ(placed.customUserId(), "user-7");
    EXPECT_TRUE(placed.isInitialized());
}

TEST_F(GameAnalyticsWrapperTest, EventsReachTheSdkAndItsEventFile) {
    GameAnalyticsWrapper wrapper;
    wrapper.Instantiate("user-7");
    wrapper.SendProgressEvent(GAProgression::Start, "3", std::nullopt);
    wrapper.SendProgressEvent(GAProgression::Complete, "3", 100);
    wrapper.SendProgressEvent(GAProgression::Fail, "0", std::nullopt);
    wrapper.SendDesignEvent("Analytics:TestEvent", std::nullopt);
    wrapper.SendDesignEvent("Analytics:TestEvent:Value", 300.0f);

    const GameAnalyticsSdk& sdk = *engine.FindObjectOfType<GameAnalyticsSdk>();
    // The order of sending is the order of storage: index 1 is the Complete event with score 100,
    // index 4 the design event with value 300.
    ASSERT_EQ(sdk.events().size(), 5u);
    EXPECT_EQ(sdk.events()[1].status, GAProgressionStatus::Complete);
    EXPECT_EQ(sdk.events()[1].score, 100);
    EXPECT_EQ(sdk.events()[4].value, 300.0f);

    const auto lines = EventLines();
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& line : lines) {
        EXPECT_EQ(line["userId"], "user-7");
        EXPECT_TRUE(line["time"].is_string());
    }
    EXPECT_EQ(lines[0]["kind"], "progression");
    EXPECT_EQ(lines[0]["status"], "Start");
    EXPECT_EQ(lines[0]["progression"], "3");
    // A missing score leaves the key out altogether; it is not written as null or 0.
    EXPECT_FALSE(lines[0].contains("score"));
    EXPECT_EQ(lines[1]["status"], "Complete");
    EXPECT_EQ(lines[1]["score"], 100);
    EXPECT_EQ(lines[2]["status"], "Fail");
    EXPECT_EQ(lines[3]["kind"], "design");
    EXPECT_EQ(lines[3]["eventName"], "Analytics:TestEvent");
    EXPECT_FALSE(lines[3].contains("value"));
    EXPECT_EQ(lines[4]["value"], 300.0);
}

TEST_F(GameAnalyticsWrapperTest, EventsBeforeAnySdkExistsGoNowhere) {
    GameAnalyticsWrapper wrapper;
    // Sent without Instantiate: the event is dropped, and sending must not create an SDK object as
    // a side effect.
    wrapper.SendDesignEvent("early", std::nullopt);
    EXPECT_TRUE(engine.FindObjectsOfType<GameAnalyticsSdk>().empty());
    EXPECT_TRUE(EventLines().empty());
}

TEST_F(GameAnalyticsWrapperTest, SampleEventsTravelFromTheFacadeToTheSdk) {
    // The settings are a temporary that is destroyed when this statement ends, while the manager
    // lives on.
    AnalyticsManager manager(*analytics_test::Settings(false), std::make_unique<GameAnalyticsWrapper>());
    auto& sample = engine::GameObject::Create("buttons").AddComponent<Samples::SendTestEvents>();
    sample.Construct(manager);

    // Sent before initialisation, yet it must come out as the first line of the file: the event
    // waits and is delivered ahead of the later ones.
    sample.SendGameStartEvent();
    manager.QuorvantaInitialize(true, "user-9");
    sample.SendGameCompletedEvent();
    sample.SendGameFailedEvent();
    sample.SendCustomEvent();
    sample.SendCustomEventWithValue();

    const GameAnalyticsSdk* sdk = engine.FindObjectOfType<GameAnalyticsSdk>();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->customUserId(), "user-9");
    const auto lines = EventLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["status"], "Start");
    EXPECT_EQ(lines[0]["progression"], "0");
    EXPECT_EQ(lines[1]["status"], "Complete");
    EXPECT_EQ(lines[1]["score"], 0);
    EXPECT_EQ(lines[2]["status"], "Fail");
    EXPECT_EQ(lines[2]["score"], 0);
    EXPECT_EQ(lines[3]["eventName"], "Analytics:TestEvent");
    EXPECT_EQ(lines[4]["eventName"], "Analytics:TestEvent:Value");
    EXPECT_EQ(lines[4]["value"], 300.0);
}

TEST_F(GameAnalyticsWrapperTest, SampleWithoutAFacadeDoesNothing) {
    {
        // This manager is destroyed at the end of the block, so the sample below starts after a
        // facade has come and gone.
        AnalyticsManager gone(*analytics_test::Settings(false), std::make_unique<GameAnalyticsWrapper>());
        engine::GameObject::Create("buttons").AddComponent<Samples::SendTestEvents>().Construct(gone);
        gone.PublisherInitialize(true);
    }
    // Construct is not called on this sample, so it has no manager to send to. Its events must
    // neither reach the file nor pile up in the static queue, which can be read without a manager.
    auto& sample = engine::GameObject::Create("more buttons").AddComponent<Samples::SendTestEvents>();
    sample.SendGameStartEvent();
    sample.SendCustomEventWithValue();
    EXPECT_EQ(AnalyticsManager::queuedEventCount(), 0);
    EXPECT_TRUE(EventLines().empty());
}

}  // namespace
