#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Linear RGBA, each channel nominally in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr bool operator==(const Color&) const = default;

    static Color Lerp(Color a, Color b, float t);

    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (the '#' is required); nothing on any other text.
    static std::optional<Color> FromHex(std::string_view text);
    // The colour names rich text accepts ("red", "white", ...), case-insensitive.
    static std::optional<Color> FromName(std::string_view name);
};

}  // namespace engine
