/*
 * An axis-aligned box stored as centre and half size, with the corners min and max derived
 * whenever they are needed. The tests, the nearest point and Encapsulate work on those corners,
 * and SetMinMax turns corners back into the stored form.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/math/vector3.hpp"

namespace engine {

// An axis-aligned box in world space, kept as centre and half size.
struct Bounds {
    Vector3 center;
    // Half the size on each axis, expected to be zero or more. A negative value puts min above
    // max, and Contains is then false for every point.
    Vector3 extents;

    constexpr Bounds() = default;
    // `size` is the full size, like the engines we imitate.
    constexpr Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

    static Bounds FromMinMax(Vector3 min, Vector3 max) {
        Bounds b;
        b.SetMinMax(min, max);
        return b;
    }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    void SetMinMax(Vector3 min, Vector3 max) {
        // Corners (0, 0, 0) and (4, 2, 2) give extents (2, 1, 1) and centre (2, 1, 1).
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Inclusive on the faces.
    constexpr bool Contains(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }

    // Touching faces count as intersecting.
    constexpr bool Intersects(const Bounds& o) const {
        const Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && c.x <= b.x && a.y <= d.y && c.y <= b.y && a.z <= d.z && c.z <= b.z;
    }

    Vector3 ClosestPoint(Vector3 p) const {
        const Vector3 lo = min(), hi = max();
        // A point inside comes back unchanged. std::clamp requires lo <= hi, hence non-negative
        // extents.
        return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
    }

    void Encapsulate(Vector3 p) {
        const Vector3 lo = min(), hi = max();
        // fmin and fmax prefer a number over NaN, so a NaN coordinate does not spread into the
        // box.
        SetMinMax({std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)},
                  {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)});
    }
    void Encapsulate(const Bounds& o) {
        // Two opposite corners are enough, since the box is axis-aligned.
        Encapsulate(o.min());
        Encapsulate(o.max());
    }

    // The amount is added to the full size: Expand(1) moves each face out by 0.5.
    void Expand(float amount) { extents += Vector3{amount, amount, amount} * 0.5f; }

    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace engine
