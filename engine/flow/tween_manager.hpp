#pragma once

#include <memory>
#include <vector>

#include "engine/flow/tween.hpp"
#include "engine/flow/tween_state.hpp"

namespace engine {

class Object;

// Owns the running tweens. Tick is the tweens phase: every running tween advances by the
// frame's game delta (Time::deltaTime), in the order the tweens were started. A tween made
// before the phase advances in it already; one made during it (say in an OnComplete) first
// advances in the next frame. A tween reaching its end sets exactly the end value, calls
// OnComplete once and is removed; a tween of duration 0 does so at its first advance.
// Several tweens may drive the same value; the one started last then writes last.
// An exception escaping a setter or callback is logged as an error and ends that tween.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The building block of Tweens::To/ScaleY/Move.
    Tween Start(std::unique_ptr<detail::TweenDriver> driver, float duration, const Object* target = nullptr);

    // Ends every running tween of `target` and returns how many. Without `complete` the
    // values stay where they are and no OnComplete runs.
    int Kill(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Object& target) const;
    int activeCount() const;

    void Tick();

private:
    friend class Tween;

    void Kill(detail::TweenState& tween, bool complete);
    void Advance(detail::TweenState& tween, float dt);
    void Complete(detail::TweenState& tween);

    std::vector<std::unique_ptr<detail::TweenState>> _tweens;
};

}  // namespace engine
