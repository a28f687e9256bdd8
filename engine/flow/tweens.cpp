/*
 * Defines the drivers behind the tween factories and hands them to the current engine's manager.
 * Each driver captures its start in Begin, blends from it towards the end in Apply, and writes the
 * stored end itself in Finish, so rounding in the blend does not reach the final value. The
 * transform tweens name their transform as target; To names none, so its tween is tied to no
 * object until SetTarget is called.
 */
#include "engine/flow/tweens.hpp"

#include <memory>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/transform.hpp"
#include "engine/flow/tween_manager.hpp"

namespace engine {

namespace {

class FloatDriver : public detail::TweenDriver {
public:
    FloatDriver(std::function<float()> getter, std::function<void(float)> setter, float end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _end(end) {}
    void Begin() override { _start = _getter(); }
    // From 2 to 10, an eased value of 0.25 writes 2 + 8 * 0.25 = 4. Nothing is clamped, so an
    // eased value above 1 goes past the end.
    void Apply(float eased) override { _setter(_start + (_end - _start) * eased); }
    void Finish() override { _setter(_end); }

private:
    std::function<float()> _getter;
    std::function<void(float)> _setter;
    float _start = 0;
    float _end;
};

class ScaleYDriver : public detail::TweenDriver {
public:
    ScaleYDriver(Transform& transform, float end) : _transform(transform), _end(end) {}
    void Begin() override { _start = _transform->localScale().y; }
    void Apply(float eased) override { Set(_start + (_end - _start) * eased); }
    void Finish() override { Set(_end); }

private:
    // Reads the scale afresh at each step, so changes other code makes to x or z during the tween
    // are kept.
    void Set(float y) {
        Vector3 scale = _transform->localScale();
        scale.y = y;
        _transform->SetLocalScale(scale);
    }
    Ref<Transform> _transform;
    float _start = 0;
    float _end;
};

class MoveDriver : public detail::TweenDriver {
public:
    MoveDriver(Transform& transform, Vector3 end) : _transform(transform), _end(end) {}
    void Begin() override { _start = _transform->position(); }
    // The unclamped blend lets a curve that leaves the range 0 to 1 overshoot here as well.
    void Apply(float eased) override { _transform->SetPosition(Vector3::LerpUnclamped(_start, _end, eased)); }
    void Finish() override { _transform->SetPosition(_end); }

private:
    Ref<Transform> _transform;
    Vector3 _start;
    Vector3 _end;
};

}  // namespace

namespace Tweens {

Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    return Engine::current().tweens().Start(
        std::make_unique<FloatDriver>(std::move(getter), std::move(setter), endValue), duration);
}

Tween ScaleY(Transform& transform, float endValue, float duration) {
    return Engine::current().tweens().Start(std::make_unique<ScaleYDriver>(transform, endValue), duration,
                                            &transform);
}

Tween Move(Transform& transform, Vector3 endWorldPosition, float duration) {
    return Engine::current().tweens().Start(std::make_unique<MoveDriver>(transform, endWorldPosition),
                                            duration, &transform);
}

}  // namespace Tweens

}  // namespace engine
