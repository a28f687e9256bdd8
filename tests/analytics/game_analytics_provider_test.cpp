/*
 * Checks how an optional float score becomes the optional 32-bit integer that is sent, using a
 * table of inputs and exact results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "analytics/providers/game_analytics_provider.hpp"

using Quorvanta::Analytics::GameAnalyticsProvider;

TEST(GameAnalyticsProvider, ScoreConversionTruncatesAndStaysInRange) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::optional<float> score;
        std::optional<std::int32_t> sent;
    };
    // 2147483520 is the largest float below 2^31, so it must pass unclamped, while 3e9 clamps to
    // the maximum. NaN has no nearest integer and becomes no score.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {99.9f, 99},
        {-99.9f, -99},
        {0.99f, 0},
        {-0.99f, 0},
        {100.0f, 100},
        {std::nanf(""), std::nullopt},
        {std::numeric_limits<float>::infinity(), kMax},
        {-std::numeric_limits<float>::infinity(), kMin},
        {3e9f, kMax},
        {-3e9f, kMin},
        {-2147483648.0f, kMin},
        {2147483520.0f, 2147483520},
    };
    // An empty score prints as -1 in the failure message.
    for (const Case& c : cases)
        EXPECT_EQ(GameAnalyticsProvider::ToIntegerScore(c.score), c.sent) << c.score.value_or(-1.0f);
}
