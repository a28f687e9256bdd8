/*
 * Handles forward to state owned by the manager: each call first asks live() for it and does
 * nothing on null, while the setters return a copy of the handle so calls can be chained.
 */
#include "engine/flow/tween.hpp"

#include "engine/flow/tween_manager.hpp"

namespace engine {

detail::TweenState* Tween::live() const {
    // The lifeline is tested before the state is read, because the state is freed once the manager
    // has cleared alive.
    if (!_state || !_life || !_life->alive || _state->killed) return nullptr;
    return _state;
}

Tween Tween::SetEase(Ease ease) const {
    if (auto* s = live()) s->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (auto* s = live()) s->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween Tween::SetTarget(const Object& target) const {
    if (auto* s = live()) {
        s->target = &target;
        s->targetLife = target.lifeline();
    }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (auto* s = live()) s->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) const {
    if (auto* s = live()) s->manager->Kill(*s, complete);
}

bool Tween::IsActive() const {
    const detail::TweenState* s = live();
    return s && !s->targetGone();
}

}  // namespace engine
