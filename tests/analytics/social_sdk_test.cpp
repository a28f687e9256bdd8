/*
 * Checks the start-up sequence of the social SDK, which is static but tied to the running engine.
 * Init only requests the start; stepping the engine finishes it and runs the callback, on success
 * and on failure alike. The SDK also logs the calls made to it, which the tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/sdk/social_sdk.hpp"
#include "engine/core/engine.hpp"

using Quorvanta::Analytics::Sdk::SocialSdk;
using Calls = std::vector<std::string>;

namespace {

struct SocialSdkTest : ::testing::Test {
    engine::Engine engine;
};

TEST_F(SocialSdkTest, InitialisationCompletesAtTheEndOfTheFrameAndCallsBack) {
    bool initialisedInCallback = false;
    int callbacks = 0;
    // The lambda captures locals by reference, so it has to run before the test returns; the Step
    // below sees to that.
    SocialSdk::Init([&] {
        ++callbacks;
        initialisedInCallback = SocialSdk::IsInitialized();
        if (initialisedInCallback) SocialSdk::ActivateApp();
    });
    // This query is itself logged and accounts for the first of the two "IsInitialized" entries
    // expected below; the second comes from the callback.
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_EQ(callbacks, 0);

    engine.Step(0.1f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(initialisedInCallback);
    EXPECT_EQ(SocialSdk::activateAppCount(), 1);
    EXPECT_EQ(SocialSdk::calls(), (Calls{"Init", "IsInitialized", "IsInitialized", "ActivateApp"}));
}

TEST_F(SocialSdkTest, FailedInitialisationStillCallsBack) {
    SocialSdk::SetInitFails(true);
    bool called = false;
    SocialSdk::Init([&] { called = true; });
    engine.Step(0.1f);
    EXPECT_TRUE(called);
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_EQ(SocialSdk::activateAppCount(), 0);
}

// Uses no fixture because it needs two engines, one after the other.
TEST(SocialSdk, EachEngineStartsUninitialised) {
    {
        engine::Engine first;
        SocialSdk::Init({});
        first.Step(0.1f);
        ASSERT_TRUE(SocialSdk::IsInitialized());
    }
    engine::Engine second;
    EXPECT_FALSE(SocialSdk::IsInitialized());
    // The log starts afresh with the second engine: the single entry is the query on the line
    // above.
    EXPECT_EQ(SocialSdk::calls(), (Calls{"IsInitialized"}));
}

}  // namespace
