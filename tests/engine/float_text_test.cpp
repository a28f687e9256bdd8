/*
 * Checks that a float's text is as short as possible and still reads back as the same float. A
 * table fixes the exact spelling, and random values then test the round trip on a wider range.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "engine/core/float_text.hpp"

using engine::FloatText;

TEST(FloatText, WritesTheShortestTextThatReadsBack) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {-1.5f, "-1.5"},
        {0.1f, "0.1"},
        {0.15f, "0.15"},
        {1.0f / 3.0f, "0.33333334"},
        {100.0f, "100"},
        {123456.0f, "123456"},
        {1e7f, "1e+07"},
        {12345678.0f, "12345678"},
        {1e20f, "1e+20"},
        {0.001f, "0.001"},
        {0.0001f, "1e-04"},
        {1.5e-7f, "1.5e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    // The shorter notation wins: 1e7 is "1e+07" rather than eight digits, but 12345678 stays
    // plain. On a tie plain wins, so 0.001 is not "1e-03".
    for (const auto& [value, text] : cases) EXPECT_EQ(FloatText(value), text) << text;
}

TEST(FloatText, EveryDrawnFloatReadsBackExactly) {
    // The fixed seed gives the same draws on each run, so a failure can be repeated.
    std::mt19937 generator(5);
    for (int i = 0; i < 20000; ++i) {
        // Uses random bits as the float itself, which reaches tiny and huge magnitudes alike.
        const uint32_t bits = generator();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        // NaN never equals itself, so the comparison below couldn't hold for it.
        if (!std::isfinite(value)) continue;
        const std::string text = FloatText(value);
        ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        // Where the library has floating std::to_chars, the text is the same as its.
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        // to_chars writes no terminating zero; result.ptr marks the end.
        ASSERT_EQ(text, std::string(buffer, result.ptr));
#endif
    }
}
