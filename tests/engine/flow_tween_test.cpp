/*
 * Checks easing curves and the tweens that use them to move a value from a start to an end over
 * game time. The easing tests call ApplyEase directly. The tween tests work on a float in the
 * fixture or on a transform, advance through engine.Step, and look at the value, the trace of
 * setter calls and a completion counter. Within a frame, components update first and tweens then
 * advance in start order, so a tween started in Update moves in that same frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/flow/ease.hpp"
#include "engine/flow/tween_manager.hpp"
#include "engine/flow/tweens.hpp"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, FollowTheStandardCurves) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f);
}

// The values follow from the curve formulas: InOutQuint at 0.25 is 16 * 0.25^5 = 0.015625, and
// OutBack at 0.5 is 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0876975.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::InQuint, 0.5f, 0.03125f}, EaseCase{Ease::InQuint, 0.8f, 0.32768f},
                      EaseCase{Ease::OutQuint, 0.5f, 0.96875f}, EaseCase{Ease::InOutQuint, 0.25f, 0.015625f},
                      EaseCase{Ease::InOutQuint, 0.75f, 0.984375f},
                      EaseCase{Ease::OutCirc, 0.5f, 0.8660254f},  // sqrt(1 - 0.25)
                      EaseCase{Ease::OutCirc, 0.1f, 0.4358899f},  // sqrt(1 - 0.81)
                      EaseCase{Ease::InCirc, 0.5f, 0.1339746f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.1464466f}, EaseCase{Ease::InSine, 0.5f, 0.2928932f},
                      EaseCase{Ease::OutSine, 0.5f, 0.7071068f},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f},  // overshoots
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::InExpo, 0.5f, 0.03125f}, EaseCase{Ease::OutQuart, 0.5f, 0.9375f},
                      // Out of range fractions are clamped.
                      EaseCase{Ease::OutQuad, 1.5f, 1.0f}, EaseCase{Ease::InQuad, -1.0f, 0.0f}));

// Walks the enum by number, so it relies on the curves having consecutive values from Linear to
// InOutBounce; a curve added after InOutBounce would go untested.
TEST(EaseEnds, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(ApplyEase(static_cast<Ease>(e), 0), 0, 1e-6f);
        EXPECT_NEAR(ApplyEase(static_cast<Ease>(e), 1), 1, 1e-6f);
    }
}

struct Tweening : ::testing::Test {
    std::vector<std::string> trace;
    Engine engine;
    float value = 0;

    // The tween calls the getter later, so it starts from whatever value holds at that time. Each
    // write appends label, which lets trace show how often and in which order tweens wrote.
    Tween ToValue(float end, float duration, std::string label = "v") {
        return Tweens::To([this] { return value; },
                          [this, label](float v) {
                              value = v;
                              trace.push_back(label);
                          },
                          end, duration);
    }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

// OutCirc is sqrt(1 - (1 - t)^2), so t 0.25 gives 2 + 10 * sqrt(0.4375), about 8.61. The four
// trace entries show one write per step and none after the end.
TEST_F(Tweening, AFloatFollowsItsEaseAndCompletesOnceAtExactlyTheEnd) {
    int completed = 0;
    value = 2;
    Tween t = ToValue(12, 1).SetEase(Ease::OutCirc).OnComplete([&] { ++completed; });
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        engine.Step(0.25f);
        seen.push_back(value);
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 2 + 10 * std::sqrt(1 - 0.75f * 0.75f), 1e-4f);
    EXPECT_NEAR(seen[1], 2 + 10 * std::sqrt(0.75f), 1e-4f);
    EXPECT_NEAR(seen[2], 2 + 10 * std::sqrt(1 - 0.25f * 0.25f), 1e-4f);
    EXPECT_EQ(seen[3], 12.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Steps(3, 0.25f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(trace.size(), 4u);
    EXPECT_EQ(engine.tweens().activeCount(), 0);
}

struct EndCase {
    float start;
    float end;
    float duration;
    float dt;
    int frames;
};

class TweenEnd : public Tweening, public ::testing::WithParamInterface<EndCase> {};

// InQuint is steep near its end: with 5 frames, frame 4 stands at 0.8^5 = 0.32768 of the way, so
// finishing a frame early is plain to see. The end is compared exactly, although start + (end -
// start) can round to a neighbouring float.
TEST_P(TweenEnd, LandsExactlyOnTheEndInTheFrameThatReachesTheDuration) {
    const EndCase c = GetParam();
    value = c.start;
    int completedAt = -1;
    ToValue(c.end, c.duration).SetEase(Ease::InQuint).OnComplete([&] { completedAt = Time::frameCount(); });
    Steps(c.frames - 1, c.dt);
    EXPECT_EQ(completedAt, -1);
    EXPECT_NE(value, c.end);
    engine.Step(c.dt);
    EXPECT_EQ(completedAt, c.frames);
    EXPECT_EQ(value, c.end);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenEnd,
                         ::testing::Values(EndCase{0.1f, 0.3f, 0.5f, 1.0f / 60, 30},
                                           EndCase{0.1f, 0.3f, 0.5f, 0.02f, 25}, EndCase{1, 0, 0.5f, 0.1f, 5},
                                           EndCase{7.3f, -2.9f, 1, 1.0f / 60, 60}));

// The start is read as 5, equal to the end, so the value stays put. Read in ToValue it would be 0,
// and the first step would show 5 * 0.43589, about 2.18.
TEST_F(Tweening, TheStartValueIsReadAtTheFirstStep) {
    ToValue(5, 1).SetEase(Ease::OutCirc);
    value = 5;  // as a counter that shows its stored amount at once
    engine.Step(0.1f);
    EXPECT_EQ(value, 5.0f);
}

// a stands at 5 after the first step and at 7.5 after the second, where b takes over and writes
// 10.625. While both run, b writes second, so its value is the one that remains.
TEST_F(Tweening, TweensOfTheSameValueAdvanceInStartOrderSoTheLastStartedWins) {
    ToValue(10, 1, "a").SetEase(Ease::Linear);
    engine.Step(0.5f);
    ToValue(20, 1, "b").SetEase(Ease::Linear);
    engine.Step(0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a", "b"}));
    // b started from a's value at its first step, after a had moved on.
    EXPECT_NEAR(value, 7.5f + (20 - 7.5f) * 0.25f, 1e-4f);
    Steps(3, 0.25f);
    EXPECT_EQ(value, 20.0f);
}

// ScaleY targets the transform it scales without SetTarget, while ToValue is given its target
// here, so the kill finds both. It stops them halfway: the scale stays at 0.5 and value at 5.
TEST_F(Tweening, KillByTargetLeavesTheValueAndSkipsCompletion) {
    GameObject& cell = GameObject::Create("cell");
    GameObject& other = GameObject::Create("other");
    int completed = 0;
    Tween scale =
        Tweens::ScaleY(cell.transform(), 0, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Tween number =
        ToValue(10, 1).SetEase(Ease::Linear).SetTarget(cell.transform()).OnComplete([&] { ++completed; });
    Tween untouched = Tweens::ScaleY(other.transform(), 3, 1).OnComplete([&] { ++completed; });
    engine.Step(0.5f);
    const float y = cell.transform().localScale().y;
    EXPECT_NEAR(y, 0.5f, 1e-5f);
    EXPECT_TRUE(engine.tweens().IsTweening(cell.transform()));
    EXPECT_EQ(engine.tweens().Kill(cell.transform()), 2);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(number.IsActive());
    EXPECT_TRUE(untouched.IsActive());
    Steps(3, 0.5f);
    EXPECT_EQ(cell.transform().localScale().y, y);
    EXPECT_NEAR(value, 5.0f, 1e-5f);
    EXPECT_EQ(completed, 1);  // only the untouched tween
    EXPECT_EQ(other.transform().localScale().y, 3.0f);
}

TEST_F(Tweening, KillWithCompletionSetsTheEndAndCallsBack) {
    GameObject& cell = GameObject::Create("cell");
    int completed = 0;
    Tweens::ScaleY(cell.transform(), 0, 1).OnComplete([&] { ++completed; });
    Tween t = ToValue(4, 1).OnComplete([&] { ++completed; });
    engine.Step(0.1f);
    EXPECT_EQ(engine.tweens().Kill(cell.transform(), true), 1);
    // t has no target, so the kill above passed it by. The first call here jumps to the end and
    // runs the callback; the second finds the tween ended and does nothing, which keeps completed
    // at 2.
    t.Kill(true);
    t.Kill(true);
    EXPECT_EQ(cell.transform().localScale().y, 0.0f);
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completed, 2);
    Steps(2, 0.5f);
    EXPECT_EQ(completed, 2);
}

enum class Gone { DestroyNow, DestroyDeferred, DestroyParent };

class TweenTargetDestroyed : public Tweening, public ::testing::WithParamInterface<Gone> {};

// move acts on the transform and number is bound to the GameObject, and both must end with the
// object or its parent. The steps reach 1.5 s, past the 1 s duration, so a surviving tween would
// have completed.
TEST_P(TweenTargetDestroyed, StopsSilently) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& money = GameObject::Create("money");
    money.transform().SetParent(&parent.transform());
    int completed = 0;
    Tween move = Tweens::Move(money.transform(), {0, 5, 0}, 1).OnComplete([&] { ++completed; });
    Tween number = ToValue(10, 1).SetTarget(money).OnComplete([&] { ++completed; });
    engine.Step(0.25f);
    switch (GetParam()) {
        case Gone::DestroyNow:
            DestroyImmediate(money);
            break;
        case Gone::DestroyDeferred:
            Destroy(money);
            break;
        case Gone::DestroyParent:
            Destroy(parent);
            break;
    }
    engine.Step(0.25f);
    const size_t steps = trace.size();
    Steps(4, 0.25f);
    EXPECT_EQ(trace.size(), steps);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(number.IsActive());
    EXPECT_EQ(engine.tweens().activeCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenTargetDestroyed,
                         ::testing::Values(Gone::DestroyNow, Gone::DestroyDeferred, Gone::DestroyParent));

// second has no duration and would finish at its first step, but a tween started from a callback
// waits for the next frame; otherwise chains like this could run on within one frame.
TEST_F(Tweening, ATweenStartedOnCompletionFirstAdvancesNextFrame) {
    ToValue(1, 0.1f, "first").OnComplete([&] { ToValue(2, 0, "second"); });
    engine.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"first"}));
    EXPECT_EQ(value, 1.0f);
    engine.Step(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(value, 2.0f);
}

// Starting writes nothing, so value is still 0 before the step. With no duration and no time
// passing, elapsed / duration would be 0 / 0, so completion can't rest on that fraction.
TEST_F(Tweening, ZeroDurationCompletesAtTheFirstStepEvenWithTimeFrozen) {
    int completed = 0;
    Time::setTimeScale(0);
    ToValue(3, 0).OnComplete([&] { ++completed; });
    EXPECT_EQ(value, 0.0f);
    engine.Step(0.1f);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completed, 1);
}

// At scale 0.5 two steps of 0.5 s make 0.5 s of game time, so x is 2. Frozen steps add nothing,
// and the last 0.5 s ends the move at 4.
TEST_F(Tweening, GameTimeDrivesTweens) {
    GameObject& box = GameObject::Create("box");
    Tweens::Move(box.transform(), {4, 0, 0}, 1).SetEase(Ease::Linear);
    Time::setTimeScale(0.5f);
    Steps(2, 0.5f);
    EXPECT_NEAR(box.transform().position().x, 2.0f, 1e-5f);
    Time::setTimeScale(0);
    Steps(2, 0.5f);
    EXPECT_NEAR(box.transform().position().x, 2.0f, 1e-5f);
    Time::setTimeScale(1);
    engine.Step(0.5f);
    EXPECT_EQ(box.transform().position(), (Vector3{4, 0, 0}));
}

// Move takes a world position: with the parent at x 10, a target of 12 means a local x of 2.
TEST_F(Tweening, MoveReachesTheWorldPositionUnderAParent) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    GameObject& box = GameObject::Create("box");
    box.transform().SetParent(&parent.transform());
    Tweens::Move(box.transform(), {12, 2, 0}, 0.5f);
    Steps(5, 0.1f);
    const Vector3 p = box.transform().position();
    EXPECT_NEAR(p.x, 12, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(box.transform().localPosition().x, 2, 1e-5f);
}

// The second step ends the delay exactly, reads 6 as the start and makes no progress yet. Half a
// second later the value is 6 + (10 - 6) * 0.5 = 8.
TEST_F(Tweening, ADelayHoldsTheStartAndTheStartValueRead) {
    ToValue(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    engine.Step(0.25f);
    value = 6;  // read when the delay is over
    engine.Step(0.25f);
    EXPECT_EQ(value, 6.0f);
    engine.Step(0.5f);
    EXPECT_NEAR(value, 8.0f, 1e-5f);
    engine.Step(0.5f);
    EXPECT_EQ(value, 10.0f);
}

class Shrinker : public Component {
public:
    void Update() override {
        if (started) return;
        started = true;
        startFrame = Time::frameCount();
        Tweens::ScaleY(transform(), 0, 0.5f).SetEase(Ease::InQuint).OnComplete([this] {
            endScale = transform().localScale().y;
            Destroy(gameObject());
        });
    }
    bool started = false;
    int startFrame = 0;
    float endScale = -1;
};

// 0.5 s is 30 frames of 1/60 s, counting the one in which Update starts the tween. After 1 + 28
// steps the object must still exist, and step 30 must end the tween and destroy it; a tween that
// first advanced a frame later would leave it alive.
TEST_F(Tweening, ATweenMadeInUpdateAdvancesInThatFrame) {
    auto& cell = GameObject::Create("cell").AddComponent<Shrinker>();
    cell.transform().SetLocalScale({1, 2, 1});
    Ref<GameObject> object = cell.gameObject();
    engine.Step(1.0f / 60);
    EXPECT_NEAR(cell.transform().localScale().y, 2 - 2 * std::pow(1.0f / 30, 5.0f), 1e-6f);
    Steps(28, 1.0f / 60);
    ASSERT_TRUE(object);
    engine.Step(1.0f / 60);
    EXPECT_FALSE(object);
}

// The failing tween is removed at its first write, so three steps log one line and its completion
// callback isn't run. The other tween still gets to its end.
TEST_F(Tweening, AThrowingSetterIsLoggedAndEndsThatTween) {
    LogCapture log;
    int completed = 0;
    Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("label gone"); }, 1, 1)
        .OnComplete([&] { ++completed; });
    ToValue(1, 0.2f);
    EXPECT_NO_THROW(Steps(3, 0.1f));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(log.Count("Tween failed: label gone (std::runtime_error)"), 1);
    EXPECT_EQ(engine.tweens().activeCount(), 0);
}

// Does nothing, so a TweenManager can be tried without a value or an object to move.
class NullDriver : public detail::TweenDriver {
public:
    void Begin() override {}
    void Apply(float) override {}
    void Finish() override {}
};

TEST_F(Tweening, HandlesOutliveTheirTweensAndTheirManager) {
    Tween t = ToValue(1, 0);
    Tween empty;
    engine.Step(0.1f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(empty.IsActive());
    t.SetEase(Ease::OutBack).OnComplete([] {}).Kill(true);
    empty.Kill();
    EXPECT_EQ(value, 1.0f);

    // Declared outside the block so that it outlives the manager, whose end must leave the handle
    // inactive and its Kill harmless.
    Tween orphan;
    {
        TweenManager manager;
        orphan = manager.Start(std::make_unique<NullDriver>(), 1);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill(true);
}

}  // namespace
