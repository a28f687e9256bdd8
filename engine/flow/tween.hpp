#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.hpp"
#include "engine/flow/ease.hpp"

namespace engine {

namespace detail {
struct TweenState;
}

// A handle to a running tween, for configuring it fluently right after it is made:
//
//     Tweens::ScaleY(cell, 0, 0.5f).SetEase(Ease::InQuint).OnComplete([&] { Destroy(cell); });
//
// Handles are cheap to copy and never own the tween; once it has ended (completed, killed
// or its target destroyed) every call is ignored and IsActive() is false.
class Tween {
public:
    Tween() = default;

    Tween SetEase(Ease ease) const;
    // Waits this many game seconds before the tween reads its start value and moves.
    Tween SetDelay(float seconds) const;
    // Binds the tween to `target`: it stops silently when the target is destroyed, and
    // TweenManager::Kill(target) ends it.
    Tween SetTarget(const Object& target) const;
    // Called once, after the end value is set; a tween killed without completing never calls it.
    Tween OnComplete(std::function<void()> callback) const;

    // Ends the tween where it is; with `complete`, first sets the end value and calls OnComplete.
    void Kill(bool complete = false) const;
    bool IsActive() const;

private:
    friend class TweenManager;
    Tween(detail::TweenState* state, std::shared_ptr<Lifeline> life)
        : _state(state), _life(std::move(life)) {}
    detail::TweenState* live() const;

    detail::TweenState* _state = nullptr;
    std::shared_ptr<Lifeline> _life;
};

}  // namespace engine
