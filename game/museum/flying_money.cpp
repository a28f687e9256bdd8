/*
 * Moves one money object along a curve from where it lay to a point one unit above a target that
 * may itself be moving. The constructor draws arc, spin and stagger once; after that SetProgress
 * turns elapsed time into a flight fraction, and position and rotation both follow from it.
 */
#include "game/museum/flying_money.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/math/mathf.hpp"
#include "engine/math/quaternion.hpp"

namespace {
constexpr float kMaxStagger = 0.4f;
}

// The draws come in a fixed order so a seeded run replays the same flights.
FlyingMoney::FlyingMoney(engine::Transform& target, engine::Transform& money, float range, float spin)
    : _money(money), _target(target), _start(money.position()), _c(_start) {
    const engine::Vector3 u = engine::Random::insideUnitSphere();
    _spin = u * 360.0f * spin;
    _arc = _start;
    // Sideways offsets centre on the start, so a range of 4 gives -2 to 2; the height is only ever
    // added.
    _arc.x += engine::Random::value() * range - range * 0.5f;
    _arc.z += engine::Random::value() * range - range * 0.5f;
    _arc.y += engine::Random::value() * range;
    _stagger = engine::Random::value() * kMaxStagger;
}

void FlyingMoney::SetProgress(float progress) {
    if (!_money) return;
    const float s = StaggerProgress(progress);
    _money->SetPosition(GetPositionAt(s));
    _money->SetRotation(engine::Quaternion::Euler(_spin * s));
}

float FlyingMoney::StaggerProgress(float progress) const {
    // With a stagger of 0.4 the flight is done at 0.6 seconds.
    return engine::Mathf::Clamp01(progress / (1.0f - _stagger));
}

engine::Vector3 FlyingMoney::GetPositionAt(float t) {
    // The end point follows the collector; with the collector gone the money stays put.
    if (!_target) return _c;
    const float c = engine::Mathf::Clamp01(t);
    _a = engine::Vector3::LerpUnclamped(_start, _arc, c);
    const engine::Vector3 end = _target->position() + engine::Vector3::up();
    // Squaring makes the second leg start slowly, yet at 1 both blends land exactly on the end
    // point.
    const float e = std::min(t * t, 1.0f);
    _b = engine::Vector3::LerpUnclamped(_arc, end, e);
    _c = engine::Vector3::LerpUnclamped(_a, _b, c);
    return _c;
}
