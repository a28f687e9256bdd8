#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/random.hpp"

using engine::Random;

namespace {

constexpr uint32_t kSeed = 20261223;

}  // namespace

// The draws a seed gives are part of the game: the same seed must play the same game with
// any standard library, so these are written out rather than computed.
TEST(Random, AFixedSeedGivesTheSameDrawsEverywhere) {
    Random::InitState(kSeed);
    std::vector<int> digits;
    for (int i = 0; i < 8; ++i) digits.push_back(Random::Range(0, 10));
    EXPECT_EQ(digits, (std::vector<int>{0, 3, 5, 5, 9, 5, 4, 6}));
    std::vector<int> signedDraws;
    for (int i = 0; i < 3; ++i) signedDraws.push_back(Random::Range(-5, 5));
    EXPECT_EQ(signedDraws, (std::vector<int>{0, 2, -1}));
    EXPECT_EQ(Random::value(), 5482469.0f / 16777215.0f);

    std::mt19937 generator(kSeed + 1);
    std::vector<int> order{0, 1, 2, 3, 4, 5, 6, 7};
    Random::Shuffle(generator, order);
    EXPECT_EQ(order, (std::vector<int>{7, 6, 5, 0, 4, 1, 3, 2}));
}

TEST(Random, RangesStayInsideTheirBoundsAtTheExtremes) {
    Random::InitState(3);
    struct Case {
        int min;
        int maxExclusive;
    };
    const Case cases[] = {
        {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 1}, {INT_MAX - 1, INT_MAX}, {-3, 2}, {7, 8}};
    for (const Case& c : cases)
        for (int i = 0; i < 200; ++i) {
            const int drawn = Random::Range(c.min, c.maxExclusive);
            ASSERT_GE(drawn, c.min) << c.min << " " << c.maxExclusive;
            ASSERT_LT(drawn, c.maxExclusive) << c.min << " " << c.maxExclusive;
        }
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, -5), 5);
    std::mt19937 generator(1);
    EXPECT_EQ(Random::Below(generator, 0), 0u);
    EXPECT_EQ(Random::Below(generator, 1), 0u);
}

// With a bound of 3 * 2^30, taking a word modulo the bound would make the lowest third twice
// as likely as the others (half the draws instead of a third).
TEST(Random, BelowIsUnbiasedForABoundThatDoesNotDivideTheWordRange) {
    std::mt19937 generator(11);
    constexpr uint32_t kBound = 3u << 30;
    constexpr int kDraws = 30000;
    int lowThird = 0;
    for (int i = 0; i < kDraws; ++i) {
        const uint32_t drawn = Random::Below(generator, kBound);
        ASSERT_LT(drawn, kBound);
        if (drawn < (1u << 30)) ++lowThird;
    }
    EXPECT_NEAR(static_cast<double>(lowThird) / kDraws, 1.0 / 3.0, 0.02);
}

TEST(Random, ShuffleKeepsEveryElementAndEqualSeedsGiveEqualOrders) {
    std::vector<std::string> items{"Trash", "VasePiece", "VasePiece", "Bone", "Trash"};
    std::mt19937 first(99);
    std::mt19937 second(99);
    std::vector<std::string> a = items;
    std::vector<std::string> b = items;
    Random::Shuffle(first, a);
    Random::Shuffle(second, b);
    EXPECT_EQ(a, b);
    std::sort(a.begin(), a.end());
    std::sort(items.begin(), items.end());
    EXPECT_EQ(a, items);
    std::vector<int> none;
    Random::Shuffle(first, none);
    EXPECT_TRUE(none.empty());
}
