#pragma once

#include <cmath>
#include <limits>
#include <string>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
// Unclamped interpolation is LerpUnclamped; Lerp clamps t to [0, 1] like the engines we imitate.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline bool Approximately(float a, float b) {
    return std::fabs(a - b) <= 1e-5f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
}

// Any double to an int: beyond the int range it stops at the limit, NaN is 0. A plain cast
// of an out-of-range value is undefined.
inline int ClampToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

// Stored counters and money add up to the int limits and stay there rather than wrapping.
inline int SaturatingAdd(int a, int b) {
    return ClampToInt(static_cast<double>(a) + static_cast<double>(b));
}
inline int SaturatingSub(int a, int b) {
    return ClampToInt(static_cast<double>(a) - static_cast<double>(b));
}
inline int SaturatingMul(int a, int b) {
    return ClampToInt(static_cast<double>(a) * static_cast<double>(b));
}

// Banker's rounding: halves go to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline float RoundToEven(float v) {
    return std::nearbyint(v);
}
inline int RoundToEvenInt(float v) {
    return ClampToInt(std::nearbyint(static_cast<double>(v)));
}

// The "0" number format of the counters: no decimals, halves away from zero (2.5 -> "3").
std::string FormatZero(float v);
}  // namespace Mathf

}  // namespace engine
