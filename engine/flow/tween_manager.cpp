/*
 * Steps each tween through delay, begin, apply and completion, and drops ended ones once per tick.
 * Ending a tween only sets its killed flag; the element stays in _tweens until the sweep that
 * closes Tick, so indexes and references held by running loops stay valid while callbacks start or
 * kill tweens. Driver and user calls go through Guarded, and a false result from Begin or Apply
 * ends the tween.
 */
#include "engine/flow/tween_manager.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/hook_guard.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/flow/game_clock.hpp"

namespace engine {

namespace {

// The object a tween drives, when it names one.
GameObject* TargetObject(const detail::TweenState& tween) {
    if (!tween.target || tween.targetGone()) return nullptr;
    if (const auto* component = dynamic_cast<const Component*>(tween.target)) return &component->gameObject();
    if (const auto* object = dynamic_cast<const GameObject*>(tween.target))
        return const_cast<GameObject*>(object);
    return nullptr;
}

template <class F>
bool Guarded(const detail::TweenState& tween, F&& f) {
    if (GameObject* object = TargetObject(tween)) return CallHook("Tween", *object, std::forward<F>(f));
    return CallHook("Tween", "", std::forward<F>(f));
}

}  // namespace

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    // Handles can outlive the manager; clearing alive keeps them from following a pointer to freed
    // state.
    for (auto& t : _tweens) t->life->alive = false;
}

Tween TweenManager::Start(std::unique_ptr<detail::TweenDriver> driver, float duration, const Object* target) {
    auto tween = std::make_unique<detail::TweenState>();
    tween->manager = this;
    tween->driver = std::move(driver);
    // A negative duration becomes 0, which completes the tween at its first step after the delay.
    tween->duration = duration > 0 ? duration : 0;
    if (target) {
        tween->target = target;
        tween->targetLife = target->lifeline();
    }
    // The raw pointer is taken before ownership moves into the vector. It stays good when the
    // vector grows, since only the unique_ptr moves.
    Tween handle(tween.get(), tween->life);
    _tweens.push_back(std::move(tween));
    return handle;
}

int TweenManager::Kill(const Object& target, bool complete) {
    int killed = 0;
    // By index over the tweens running now: completing runs callbacks, which may start more.
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenState& t = *_tweens[i];
        // Comparing addresses is not enough: a new object may sit where a destroyed target was,
        // and targetGone() rules out the old object's tweens.
        if (t.killed || t.target != &target || t.targetGone()) continue;
        Kill(t, complete);
        ++killed;
    }
    return killed;
}

int TweenManager::KillAll(bool complete) {
    int killed = 0;
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenState& t = *_tweens[i];
        if (t.killed) continue;
        Kill(t, complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::IsTweening(const Object& target) const {
    return std::any_of(_tweens.begin(), _tweens.end(),
                       [&](const auto& t) { return !t->killed && t->target == &target && !t->targetGone(); });
}

int TweenManager::activeCount() const {
    return static_cast<int>(std::count_if(_tweens.begin(), _tweens.end(),
                                          [](const auto& t) { return !t->killed && !t->targetGone(); }));
}

void TweenManager::Kill(detail::TweenState& tween, bool complete) {
    if (tween.killed) return;
    // With the target gone there is nothing to set, so even a completing kill just marks the tween
    // and skips its callback.
    if (complete && !tween.targetGone()) {
        Complete(tween);
    } else {
        tween.killed = true;
    }
}

void TweenManager::Complete(detail::TweenState& tween) {
    // Marked before any outside code runs, so a setter or callback that kills this tween again
    // returns early instead of completing it twice.
    tween.killed = true;
    if (!Guarded(tween, [&] { tween.driver->Finish(); })) return;
    if (!tween.onComplete) return;
    // Moved out so that the callback runs once even if it re-enters the manager.
    std::function<void()> callback = std::move(tween.onComplete);
    Guarded(tween, callback);
}

void TweenManager::Advance(detail::TweenState& tween, float dt) {
    if (tween.targetGone()) {
        tween.killed = true;
        return;
    }
    tween.elapsed += dt;
    // The time past the delay is not lost. With a delay of 0.5 and steps of 0.2, the third step
    // has elapsed 0.6, begins the tween and moves it by a run of 0.1.
    if (tween.delay > 0 && !GameClock::Reached(tween.elapsed, tween.delay)) return;
    if (!tween.begun) {
        tween.begun = true;
        if (!Guarded(tween, [&] { tween.driver->Begin(); })) {
            tween.killed = true;
            return;
        }
    }
    const double run = tween.elapsed - tween.delay;
    // The zero test also protects the division below. Begin has already run by now, even for a
    // tween that completes in its first step.
    if (tween.duration <= 0 || GameClock::Reached(run, tween.duration)) {
        Complete(tween);
        return;
    }
    const float eased = ApplyEase(tween.ease, static_cast<float>(run / tween.duration));
    if (!Guarded(tween, [&] { tween.driver->Apply(eased); })) tween.killed = true;
}

void TweenManager::Tick() {
    if (_tweens.empty()) return;
    const float dt = Time::deltaTime();
    const size_t count = _tweens.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenState& t = *_tweens[i];
        if (!t.killed) Advance(t, dt);
    }
    // Handles are cut off before the state is freed. The sweep covers the whole vector, so a tween
    // both started and killed during this tick goes too.
    std::erase_if(_tweens, [](const std::unique_ptr<detail::TweenState>& t) {
        if (!t->killed && !t->targetGone()) return false;
        t->life->alive = false;
        return true;
    });
}

}  // namespace engine
