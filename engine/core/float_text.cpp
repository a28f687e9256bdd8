#include "engine/core/float_text.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

struct Decimal {
    std::string digits;  // significant digits, no leading or trailing zeros
    int exponent = 0;    // of the first digit: value = 0.d1d2... * 10^(exponent + 1)
};

// The fewest significant digits that read back as `value` (positive and finite), through the C
// library's correctly rounded printf and strtof.
Decimal ShortestDigits(float value) {
    char text[32];
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value || precision == 8) break;
    }
    Decimal decimal;
    const char* c = text;
    for (; *c != 'e'; ++c)
        if (*c != '.') decimal.digits += *c;
    decimal.exponent = std::atoi(c + 1);
    while (decimal.digits.size() > 1 && decimal.digits.back() == '0') decimal.digits.pop_back();
    return decimal;
}

// A whole number longer than its shortest digits is written exactly, as std::to_chars does
// ("7212154486784", not "7212154500000"); it has as many digits either way.
std::string Plain(const Decimal& d, float value) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent < 0) return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    if (d.exponent + 1 > count) {
        char text[48];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    if (d.exponent + 1 == count) return d.digits;
    return d.digits.substr(0, static_cast<size_t>(d.exponent + 1)) + "." +
           d.digits.substr(static_cast<size_t>(d.exponent + 1));
}

std::string Scientific(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    const int magnitude = std::abs(d.exponent);
    text += d.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) text += '0';
    return text + std::to_string(magnitude);
}

}  // namespace

std::string FloatText(float value) {
    if (std::isnan(value)) return "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const Decimal decimal = ShortestDigits(std::fabs(value));
    const std::string plain = Plain(decimal, std::fabs(value));
    const std::string scientific = Scientific(decimal);
    return sign + (scientific.size() < plain.size() ? scientific : plain);
}

}  // namespace engine
