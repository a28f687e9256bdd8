/*
 * Blends colours and turns text into them, from hex digits or from a fixed set of names. Both
 * parsers return an empty optional for text they do not accept, so a caller can try one after the
 * other. Hex needs a leading '#' and no listed name has one, so at most one of them matches.
 */
#include "engine/math/color.hpp"

#include <array>
#include <cctype>
#include <utility>

#include "engine/math/mathf.hpp"

namespace engine {

namespace {

// The -1 for a non-digit is what lets FromHex reject the whole text.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The size check above keeps b[i] in range. The unsigned char casts matter because
    // std::tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    // Alpha is blended like the other channels, without premultiplying: white to clear() at 0.5
    // gives 0.5 in all four.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    // Alpha starts at 1 so that the forms without alpha digits come out opaque.
    std::array<float, 4> channels{0, 0, 0, 1};
    const bool shortForm = n <= 4;
    const size_t count = shortForm ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        int value;
        if (shortForm) {
            const int d = HexDigit(digits[i]);
            if (d < 0) return std::nullopt;
            value = d * 17;  // "#F" means 0xFF
        } else {
            const int hi = HexDigit(digits[i * 2]);
            const int lo = HexDigit(digits[i * 2 + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
            value = hi * 16 + lo;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<Color> Color::FromName(std::string_view name) {
    static constexpr std::pair<std::string_view, Color> kNamed[] = {
        {"white", white()},
        {"black", black()},
        {"red", red()},
        {"green", green()},
        {"blue", blue()},
        {"yellow", yellow()},
        {"grey", grey()},
        {"gray", grey()},
        {"clear", clear()},
        {"orange", {1.0f, 0.5f, 0.0f, 1.0f}},
        {"purple", {0.63f, 0.13f, 0.94f, 1.0f}},
    };
    for (const auto& [key, color] : kNamed)
        if (EqualsIgnoreCase(key, name)) return color;
    return std::nullopt;
}

}  // namespace engine
