#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector3.hpp"

// One money object flying from its pile to the collector along a randomised, spinning arc.
class FlyingMoney {
public:
    FlyingMoney(engine::Transform& target, engine::Transform& money, float range, float spin);

    // Places and turns the money object `progress` seconds after the grab began.
    void SetProgress(float progress);
    float StaggerProgress(float progress) const;
    engine::Vector3 GetPositionAt(float t);

    engine::Transform* money() const { return _money.get(); }
    float stagger() const { return _stagger; }

private:
    engine::Ref<engine::Transform> _money;
    engine::Ref<engine::Transform> _target;
    engine::Vector3 _arc;    // control point of the arc, world space
    engine::Vector3 _spin;   // degrees per axis reached at the end of the flight
    engine::Vector3 _start;  // world position when the flight was made
    engine::Vector3 _a;
    engine::Vector3 _b;
    engine::Vector3 _c;
    float _stagger = 0;  // fraction of the flight time by which this one arrives early
};
