#pragma once

#include <algorithm>

#include "engine/math/vector3.hpp"

namespace engine {

// An axis-aligned box kept as centre and half-size, like the engines we imitate.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size; never negative once built through the constructor or setters

    constexpr Bounds() = default;
    Bounds(Vector3 center_, Vector3 size) : center(center_), extents(Abs(size) * 0.5f) {}

    static Bounds FromMinMax(Vector3 min, Vector3 max) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }

    Vector3 size() const { return extents * 2.0f; }
    void SetSize(Vector3 size) { extents = Abs(size) * 0.5f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }

    void SetMinMax(Vector3 lo, Vector3 hi) {
        const Vector3 a = Min(lo, hi), b = Max(lo, hi);
        extents = (b - a) * 0.5f;
        center = a + extents;
    }

    // Points on a face count as inside.
    bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Boxes that only touch count as intersecting.
    bool Intersects(const Bounds& o) const {
        const Vector3 alo = min(), ahi = max(), blo = o.min(), bhi = o.max();
        return alo.x <= bhi.x && ahi.x >= blo.x && alo.y <= bhi.y && ahi.y >= blo.y && alo.z <= bhi.z &&
               ahi.z >= blo.z;
    }

    void Encapsulate(Vector3 p) { SetMinMax(Min(min(), p), Max(max(), p)); }
    void Encapsulate(const Bounds& o) { SetMinMax(Min(min(), o.min()), Max(max(), o.max())); }
    // Grows the size by `amount` on every axis.
    void Expand(float amount) { extents = Max(extents + Vector3::one() * (amount * 0.5f), Vector3::zero()); }

    Vector3 ClosestPoint(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
    }

    bool operator==(const Bounds&) const = default;

    static Vector3 Abs(Vector3 v) {
        return {v.x < 0 ? -v.x : v.x, v.y < 0 ? -v.y : v.y, v.z < 0 ? -v.z : v.z};
    }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
};

}  // namespace engine
