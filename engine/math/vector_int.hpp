/*
 * Integer vectors in two and three dimensions with exact arithmetic and equality; floats enter
 * when a length is taken. The hash at the end lets the two-dimensional one key unordered
 * containers.
 */
#pragma once

#include <cmath>
#include <functional>

namespace engine {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

    static constexpr Vector2Int zero() { return {0, 0}; }
    constexpr Vector2Int operator+(Vector2Int o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2Int operator-(Vector2Int o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const Vector2Int&) const = default;
    // Computed in int, so components must stay small enough for the sum of squares to fit: 46340
    // squared fits, 46341 squared does not.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).magnitude(); }
};

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    constexpr Vector3Int operator+(Vector3Int o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3Int operator-(Vector3Int o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr bool operator==(const Vector3Int&) const = default;
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    static float Distance(Vector3Int a, Vector3Int b) { return (a - b).magnitude(); }
};

}  // namespace engine

// Has to be declared before the first unordered container keyed by Vector2Int is instantiated.
template <>
struct std::hash<engine::Vector2Int> {
    size_t operator()(const engine::Vector2Int& v) const noexcept {
        // x fills the high 32 bits and y the low ones, so different vectors give different keys.
        // Going through unsigned stops a negative y from sign-extending over x: (1, -1) becomes
        // 0x1FFFFFFFF.
        return std::hash<long long>()((static_cast<long long>(v.x) << 32) ^ static_cast<unsigned>(v.y));
    }
};
