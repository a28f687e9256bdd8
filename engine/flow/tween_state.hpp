#pragma once

#include <functional>
#include <memory>

#include "engine/core/object.hpp"
#include "engine/flow/ease.hpp"

namespace engine {

class TweenManager;

namespace detail {

// What a tween animates. Begin reads the start value when the tween first advances (after
// its delay), so a value set between creating the tween and its first step is where it
// starts from; Finish sets exactly the end value.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    virtual void Begin() = 0;
    virtual void Apply(float eased) = 0;
    virtual void Finish() = 0;
};

// One tween, owned by its TweenManager; Tween handles reach it through `life`.
struct TweenState {
    TweenManager* manager = nullptr;
    std::unique_ptr<TweenDriver> driver;
    const Object* target = nullptr;  // identity only, for killing by target
    std::shared_ptr<Lifeline> targetLife;
    float duration = 0;
    float delay = 0;
    // The tweening library's default curve.
    Ease ease = Ease::OutQuad;
    double elapsed = 0;
    bool begun = false;
    bool killed = false;  // ended, completed or not; removed at the end of the tweens phase
    std::function<void()> onComplete;
    std::shared_ptr<Lifeline> life = std::make_shared<Lifeline>();

    bool targetGone() const { return targetLife && !targetLife->alive; }
};

}  // namespace detail

}  // namespace engine
