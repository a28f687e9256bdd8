/*
 * Builds collision shapes in world space and tests pairs of them, first by world bounds and then
 * exactly. Spheres and capsules share one round form, a core segment plus a radius, which leaves
 * three cases: two boxes by separating axes, two round shapes by the nearest points of their
 * cores, and a round shape against a box by taking the core into the box's frame. The overlap test
 * and the penetration query share these helpers, so both judge round contacts by the same
 * distances.
 */
#include "engine/physics/collision_shape.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

constexpr float kEpsilon = 1e-6f;

float Component(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

Vector3 ClampToBox(Vector3 p, Vector3 h) {
    return {std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z)};
}

float DistanceSqToBox(Vector3 p, Vector3 h) {
    return (p - ClampToBox(p, h)).sqrMagnitude();
}

// Parameter of the point of segment a-b (box-local) nearest to the box of half size h.
// The squared distance is piecewise quadratic in t, with pieces split where the moving point
// crosses a face plane, so each piece is minimised in closed form.
float SegmentBoxParameter(Vector3 a, Vector3 b, Vector3 h, float& bestDistSq) {
    const Vector3 d = b - a;
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float di = Component(d, i);
        // The segment hardly moves along this axis, so it needs no cut here, and dividing by di
        // would blow up.
        if (std::fabs(di) < kEpsilon) continue;
        for (float bound : {-Component(h, i), Component(h, i)}) {
            const float t = (bound - Component(a, i)) / di;
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight: insertion sort
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    float bestT = 0.0f;
    bestDistSq = std::numeric_limits<float>::max();
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = ts[k], t1 = ts[k + 1];
        const float tm = 0.5f * (t0 + t1);
        float num = 0.0f, den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float ai = Component(a, i), di = Component(d, i), hi = Component(h, i);
            // No face plane is crossed inside a piece, so its midpoint tells for the whole piece
            // which face, if any, the point lies beyond on this axis.
            const float v = ai + tm * di;
            if (v >= -hi && v <= hi) continue;
            const float bound = v < -hi ? -hi : hi;
            num += di * (ai - bound);
            den += di * di;
        }
        // Setting the derivative of the squared distance to zero gives -num / den, and the clamp
        // keeps it in the piece where that quadratic holds. With a = (-3,0,0), b = (3,0,0) and
        // half size 1 the cuts are 1/3 and 2/3, and the first piece gives 12 / 36 = 1/3, where the
        // segment enters the box. When den is about zero the distance hardly changes over the
        // piece, so its start will do.
        const float t = den > kEpsilon ? std::clamp(-num / den, t0, t1) : t0;
        const float distSq = DistanceSqToBox(a + d * t, h);
        if (distSq < bestDistSq) {
            bestDistSq = distSq;
            bestT = t;
        }
    }
    return bestT;
}

bool BoxesOverlap(const CollisionShape& a, const CollisionShape& b) {
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            // The slack is for nearly parallel edges: their cross product is close to zero, and
            // rounding could otherwise make that axis look separating.
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};
    const float ae[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
    const float be[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};

    for (int i = 0; i < 3; ++i) {
        const float rb = be[0] * absR[i][0] + be[1] * absR[i][1] + be[2] * absR[i][2];
        // rb is b's half-width seen along a's axis i. For a cube of half size 1 turned 45 degrees
        // it reaches 0.707 + 0.707 = 1.414, so an equal unturned cube is separated beyond 2.414.
        // Equality counts as overlap.
        if (std::fabs(t[i]) > ae[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ae[0] * absR[0][j] + ae[1] * absR[1][j] + ae[2] * absR[2][j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + be[j]) return false;
    }
    // Edge-edge axes a_i x b_j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is not normalised, but both sides carry the same length factor, so the
            // comparison holds. Each box's own edge direction is perpendicular to the axis and
            // adds nothing, hence two terms per box.
            const float ra = ae[i1] * absR[i2][j] + ae[i2] * absR[i1][j];
            const float rb = be[j1] * absR[i][j2] + be[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// Nearest point of the round shape's core segment to the box, in box-local coordinates.
Vector3 CoreNearestToBox(const CollisionShape& round, const CollisionShape& box, float& distSq) {
    const Vector3 a = box.ToBoxLocal(round.p0), b = box.ToBoxLocal(round.p1);
    const float t = SegmentBoxParameter(a, b, box.halfExtents, distSq);
    return a + (b - a) * t;
}

}  // namespace

CollisionShape CollisionShape::Box(Vector3 center, Quaternion rotation, Vector3 halfExtents) {
    CollisionShape s;
    s.kind = Kind::Box;
    s.center = center;
    if (rotation.w < 1.0f) {  // unturned boxes are the common case
        s.axes[0] = rotation * Vector3::right();
        s.axes[1] = rotation * Vector3::up();
        s.axes[2] = rotation * Vector3::forward();
    }
    // A negative size would give std::clamp in ClampToBox a lower bound above its upper one, which
    // is undefined.
    s.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    const float he[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
    Vector3 ext;
    for (int j = 0; j < 3; ++j) {
        // The world bounds must hold the turned box, so each world extent sums what the three half
        // edges contribute to it.
        ext.x += std::fabs(s.axes[j].x) * he[j];
        ext.y += std::fabs(s.axes[j].y) * he[j];
        ext.z += std::fabs(s.axes[j].z) * he[j];
    }
    s.bounds.center = center;
    s.bounds.extents = ext;
    s.p0 = s.p1 = center;
    return s;
}

CollisionShape CollisionShape::Sphere(Vector3 center, float radius) {
    return Capsule(center, center, radius);
}

CollisionShape CollisionShape::Capsule(Vector3 p0, Vector3 p1, float radius) {
    CollisionShape s;
    s.kind = Kind::Round;
    s.p0 = p0;
    s.p1 = p1;
    s.radius = std::fabs(radius);
    s.center = (p0 + p1) * 0.5f;
    const Vector3 r{s.radius, s.radius, s.radius};
    s.bounds =
        Bounds::FromMinMax(Vector3{std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y), std::fmin(p0.z, p1.z)} - r,
                           Vector3{std::fmax(p0.x, p1.x), std::fmax(p0.y, p1.y), std::fmax(p0.z, p1.z)} + r);
    return s;
}

Vector3 CollisionShape::ToBoxLocal(Vector3 world) const {
    const Vector3 d = world - center;
    return {Vector3::Dot(d, axes[0]), Vector3::Dot(d, axes[1]), Vector3::Dot(d, axes[2])};
}

void ClosestPointsOnSegments(Vector3 p0, Vector3 p1, Vector3 q0, Vector3 q1, Vector3& onP, Vector3& onQ) {
    const Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    // a and e are squared lengths, so the threshold means a length of 0.001. A shorter segment is
    // treated as its start point, which also keeps the divisions below away from zero.
    if (a <= kEpsilon && e <= kEpsilon) {
        // Both are points.
    } else if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            // t is the best answer for the clamped s. If it leaves the segment it is pinned to
            // that end and s is solved again: p (0,0,0)-(2,0,0) against q (3,1,0)-(3,5,0) gives s
            // = 1.5, clamped to 1, then t = -0.25, pinned to 0, and s is 1 again.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    onP = p0 + d1 * s;
    onQ = q0 + d2 * t;
}

bool Overlaps(const CollisionShape& a, const CollisionShape& b) {
    using Kind = CollisionShape::Kind;
    if (!a.bounds.Intersects(b.bounds)) return false;
    if (a.kind == Kind::Box && b.kind == Kind::Box) return BoxesOverlap(a, b);
    if (a.kind == Kind::Round && b.kind == Kind::Round) {
        Vector3 onA, onB;
        ClosestPointsOnSegments(a.p0, a.p1, b.p0, b.p1, onA, onB);
        const float reach = a.radius + b.radius;
        return (onA - onB).sqrMagnitude() < reach * reach;
    }
    const CollisionShape& round = a.kind == Kind::Round ? a : b;
    const CollisionShape& box = a.kind == Kind::Round ? b : a;
    float distSq = 0.0f;
    CoreNearestToBox(round, box, distSq);
    // A zero radius still overlaps when its core lies inside the box.
    return distSq < round.radius * round.radius || distSq == 0.0f;
}

// On false, direction and distance are left as they were; a box passed as `a` gives false whatever
// it touches.
bool ComputePenetration(const CollisionShape& a, const CollisionShape& b, Vector3& direction,
                        float& distance) {
    using Kind = CollisionShape::Kind;
    if (a.kind != Kind::Round || !a.bounds.Intersects(b.bounds)) return false;
    if (b.kind == Kind::Round) {
        Vector3 onA, onB;
        ClosestPointsOnSegments(a.p0, a.p1, b.p0, b.p1, onA, onB);
        const float reach = a.radius + b.radius;
        const Vector3 d = onA - onB;
        const float distSq = d.sqrMagnitude();
        if (distSq >= reach * reach) return false;
        const float dist = std::sqrt(distSq);
        if (dist > kEpsilon) {
            direction = d / dist;
        } else {
            // Cores cross: separate sideways, away from the other's centre when possible.
            Vector3 away = a.center - b.center;
            // Dropping y keeps the push horizontal. When one centre is right above the other
            // nothing is left to normalise, so a fixed direction stands in.
            away.y = 0.0f;
            direction = away.sqrMagnitude() > kEpsilon ? away.normalized() : Vector3::right();
        }
        distance = reach - dist;
        return true;
    }
    float distSq = 0.0f;
    const Vector3 q = CoreNearestToBox(a, b, distSq);
    if (distSq >= a.radius * a.radius && distSq > 0.0f) return false;
    const Vector3 c = ClampToBox(q, b.halfExtents);
    const float dist = std::sqrt(distSq);
    if (dist > kEpsilon) {
        const Vector3 local = (q - c) / dist;
        direction = b.axes[0] * local.x + b.axes[1] * local.y + b.axes[2] * local.z;
        distance = a.radius - dist;
        return true;
    }
    // The core is inside the box: leave through the nearest face.
    int axis = 0;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        const float depth = Component(b.halfExtents, i) - std::fabs(Component(q, i));
        if (depth < best) {
            best = depth;
            axis = i;
        }
    }
    // A sphere at local (0.8,0,0) with radius 0.5 in a box of half size 1 has depths 0.2, 1 and 1,
    // so it leaves along +x by 0.2 + 0.5 = 0.7. The sign picks the side the point is already on,
    // with 0 counted as positive.
    direction = b.axes[axis] * (Component(q, axis) < 0.0f ? -1.0f : 1.0f);
    distance = best + a.radius;
    return true;
}

}  // namespace engine
