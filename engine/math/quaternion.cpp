/*
 * Builds rotations from an axis and angle, Euler angles or a look direction, then combines, blends
 * and measures them. In a product the right-hand rotation applies first, and EulerRadians and
 * eulerAngles both depend on that order, so they have to change together. Rotating a vector and
 * the angle formulas assume unit length.
 */
#include "engine/math/quaternion.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.hpp"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // A quaternion holds the half angle, so 90 degrees about y gives roughly (0, 0.707, 0, 0.707).
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::EulerRadians(Vector3 r) {
    const Quaternion qx{std::sin(r.x * 0.5f), 0, 0, std::cos(r.x * 0.5f)};
    const Quaternion qy{0, std::sin(r.y * 0.5f), 0, std::cos(r.y * 0.5f)};
    const Quaternion qz{0, 0, std::sin(r.z * 0.5f), std::cos(r.z * 0.5f)};
    // z applied first, then x, then y.
    return qy * qx * qz;
}

Quaternion Quaternion::Euler(Vector3 d) { return EulerRadians(d * Mathf::Deg2Rad); }

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Equals q * v * inverse(q) worked out as two cross products, which is cheaper but holds for unit
// quaternions alone.
Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A length this close to zero has no usable direction, and dividing by it would give huge or
    // NaN components.
    if (m < 1e-8f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-10f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // forward is parallel to up: any right axis will do
        r = Vector3::Cross(Vector3::forward(), f);
        // Reached when up and forward both lie along z, so neither cross product yields a usable
        // right axis.
        if (r.sqrMagnitude() < 1e-10f) r = Vector3::right();
    }
    r = r.normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Matrix columns r, u, f to quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    // For a rotation matrix the trace is 4w² - 1, so a positive trace means w is large enough to
    // divide by. Otherwise the largest diagonal entry picks the largest of x, y and z as divisor.
    // Looking along -z with up +y gives a diagonal of (-1, 1, -1), takes the m11 branch with s = 4
    // and yields (0, 1, 0, 0).
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one side makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Below about 3.6 degrees of rotation sin(theta) nears zero and the divisions further down
    // lose precision, so a normalized straight blend stands in.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(d);
    const float sa = std::sin((1 - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value makes q and -q count as equal, and the cap stops rounding from pushing
    // acos outside its domain, which would return NaN.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of qy * qx * qz.
    const float sinX = 2.0f * (w * x - y * z);
    float ex;
    // Rounding can carry the sine slightly past 1, where asin returns NaN.
    if (std::fabs(sinX) >= 1.0f) {
        ex = std::copysign(Mathf::PI / 2.0f, sinX);
    } else {
        ex = std::asin(sinX);
    }
    const float ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    const float ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    auto wrap = [](float deg) {
        // fmod keeps the sign of its input, so -90 needs a full turn added to become 270.
        float r = std::fmod(deg, 360.0f);
        if (r < 0) r += 360.0f;
        return r;
    };
    return {wrap(ex * Mathf::Rad2Deg), wrap(ey * Mathf::Rad2Deg), wrap(ez * Mathf::Rad2Deg)};
}

}  // namespace engine
