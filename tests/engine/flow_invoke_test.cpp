/*
 * Checks named delayed and repeating calls on components by stepping an Engine by hand with fixed
 * frame lengths. Callbacks append a label or the current frame number to vectors in the fixture,
 * and the tests compare these with the exact result expected. Game time moves just through
 * engine.Step, so tests schedule first, then step, then check what ran and what is still pending.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/flow/invoke_scheduler.hpp"

using namespace engine;

namespace {

class Host : public Component {};

struct Invokes : ::testing::Test {
    std::vector<std::string> calls;
    std::vector<int> frames;
    // Members are built in declaration order, so the engine exists before host is created, and the
    // vectors that pending callbacks write to are destroyed after it.
    Engine engine;
    Host& host = GameObject::Create("host").AddComponent<Host>();

    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    std::function<void()> Record(std::string label) {
        return [this, label] { calls.push_back(label); };
    }
    std::function<void()> RecordFrame() {
        return [this] { frames.push_back(Time::frameCount()); };
    }
};

// Frames count from 1. A delay of 0.25 at dt 0.1 is reached at 0.3 s, so frame is 3; timeScale 2
// halves the 60 frames of a 1 s delay to 30.
struct DelayCase {
    float delay;
    float dt;
    float timeScale;
    int frame;
};

class InvokeDelay : public Invokes, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(InvokeDelay, CallsOnceInTheFirstFrameThatReachesTheDelay) {
    const DelayCase c = GetParam();
    Time::setTimeScale(c.timeScale);
    host.Invoke("Go", c.delay, RecordFrame());
    EXPECT_TRUE(host.IsInvoking("Go"));
    Steps(c.frame + 20, c.dt);
    EXPECT_EQ(frames, (std::vector<int>{c.frame}));
    EXPECT_FALSE(host.IsInvoking("Go"));
}

INSTANTIATE_TEST_SUITE_P(Table, InvokeDelay,
                         ::testing::Values(DelayCase{1.0f, 1.0f / 60, 1, 60}, DelayCase{1.0f, 0.02f, 1, 50},
                                           DelayCase{0.5f, 0.1f, 1, 5}, DelayCase{0.25f, 0.1f, 1, 3},
                                           DelayCase{1.0f, 1.0f / 60, 2, 30}, DelayCase{0.0f, 0.1f, 1, 1},
                                           DelayCase{-1.0f, 0.1f, 1, 1}));

// calls counts the grid times delay + k * rate up to steps * dt, at one per frame at most: delay
// 1, rate 0.5 and 10 s give (10 - 1) / 0.5 + 1 = 19.
struct RepeatCase {
    float delay;
    float rate;
    float dt;
    int steps;
    int calls;
};

class InvokeRepeatingCount : public Invokes, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(InvokeRepeatingCount, FiresOnItsGridAtMostOncePerFrame) {
    const RepeatCase c = GetParam();
    host.InvokeRepeating("Tick", c.delay, c.rate, RecordFrame());
    Steps(c.steps, c.dt);
    EXPECT_EQ(static_cast<int>(frames.size()), c.calls);
    EXPECT_TRUE(host.IsInvoking("Tick"));
}

INSTANTIATE_TEST_SUITE_P(Table, InvokeRepeatingCount,
                         ::testing::Values(RepeatCase{1, 1, 1.0f / 60, 600, 10},  // at 1, 2, ... 10 s
                                           RepeatCase{1, 1, 1.0f / 60, 599, 9},   // 10 s not yet reached
                                           RepeatCase{0, 1, 1.0f / 60, 600,
                                                      11},  // at 0 (first frame), 1, ... 10 s
                                           RepeatCase{1, 0.5f, 1.0f / 60, 600, 19},  // at 1, 1.5, ... 10 s
                                           RepeatCase{0.5f, 1, 0.02f, 150, 3},       // at 0.5, 1.5, 2.5 s
                                           RepeatCase{1, 1, 1.0f / 60, 36000, 600},  // ten minutes
                                           // Frames longer than the rate: one call per frame, catching up.
                                           RepeatCase{0, 0.01f, 0.1f, 10, 10}));

// The next due time is the last due time plus the rate. Counted from the call at 2.5 s instead, it
// would be 3.5 s, and frames 2 and 6 would stay empty.
TEST_F(Invokes, RepeatingCallsKeepTheirGridAfterALongFrame) {
    host.InvokeRepeating("Tick", 1, 1, RecordFrame());
    engine.Step(2.5f);  // frame 1 at 2.5 s: due at 1, next due at 2
    engine.Step(0.1f);  // frame 2 at 2.6 s: catches up the call due at 2
    engine.Step(0.1f);  // frame 3 at 2.7 s: next due at 3
    Steps(3, 0.1f);     // frame 6 reaches 3.0 s
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 6}));
}

TEST_F(Invokes, DueCallsRunInDueOrderThenSchedulingOrder) {
    auto& other = GameObject::Create("other").AddComponent<Host>();
    host.Invoke("late", 0.3f, Record("late"));
    other.Invoke("first", 0.1f, Record("first"));
    host.Invoke("tie", 0.2f, Record("tie-1"));
    other.Invoke("tie", 0.2f, Record("tie-2"));
    host.InvokeRepeating("rep", 0.1f, 0.1f, Record("rep"));
    engine.Step(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "rep", "tie-1", "tie-2", "late"}));
}

TEST_F(Invokes, CancelByNameAffectsOnlyThatNameOnThatComponent) {
    // Shares host's object, so the test tells a match by component from a match by object.
    auto& other = host.gameObject().AddComponent<Host>();
    host.Invoke("A", 0.1f, Record("host A1"));
    host.Invoke("A", 0.2f, Record("host A2"));
    host.InvokeRepeating("A", 0.1f, 0.1f, Record("host A rep"));
    host.Invoke("B", 0.1f, Record("host B"));
    other.Invoke("A", 0.1f, Record("other A"));
    host.CancelInvoke("A");
    EXPECT_FALSE(host.IsInvoking("A"));
    EXPECT_TRUE(host.IsInvoking("B"));
    EXPECT_TRUE(other.IsInvoking("A"));
    Steps(3, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"host B", "other A"}));
}

TEST_F(Invokes, CancelAllAffectsOnlyThatComponent) {
    auto& other = host.gameObject().AddComponent<Host>();
    host.Invoke("A", 0.1f, Record("host A"));
    host.InvokeRepeating("B", 0.1f, 0.1f, Record("host B"));
    other.Invoke("A", 0.1f, Record("other A"));
    host.CancelInvoke();
    EXPECT_FALSE(host.IsInvoking("A"));
    EXPECT_FALSE(host.IsInvoking("B"));
    Steps(3, 0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"other A"}));
    EXPECT_EQ(engine.invokes().pendingCount(), 0);
}

TEST_F(Invokes, ACallCanCancelItselfOrALaterCallOfTheSameFrame) {
    int ticks = 0;
    host.InvokeRepeating("Tick", 0.1f, 0.1f, [&] {
        if (++ticks == 3) host.CancelInvoke("Tick");
    });
    // Runs before Doomed, being scheduled first for the same 0.1 s. Doomed is already due by then,
    // so a cancel must also reach calls of the frame in progress.
    host.Invoke("Cancel", 0.1f, [&] { host.CancelInvoke("Doomed"); });
    host.Invoke("Doomed", 0.1f, Record("doomed"));
    Steps(10, 0.1f);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(engine.invokes().pendingCount(), 0);
}

// A one-shot call has left the schedule before its callback runs; a repeating one still counts as
// scheduled during its run.
TEST_F(Invokes, IsInvokingInsideItsOwnCall) {
    std::vector<bool> seen;
    host.Invoke("Once", 0, [&] { seen.push_back(host.IsInvoking("Once")); });
    host.InvokeRepeating("Rep", 0, 1, [&] { seen.push_back(host.IsInvoking("Rep")); });
    engine.Step(0.1f);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

enum class Ending { Destroy, DestroyImmediate, DestroyObject };

class InvokeOwnerDestroyed : public Invokes, public ::testing::WithParamInterface<Ending> {};

TEST_P(InvokeOwnerDestroyed, DropsTheCalls) {
    auto& other = host.gameObject().AddComponent<Host>();
    other.Invoke("Later", 0.5f, Record("later"));
    other.InvokeRepeating("Rep", 0.5f, 0.1f, Record("rep"));
    engine.Step(0.1f);
    switch (GetParam()) {
        case Ending::Destroy:
            Destroy(other);
            break;
        case Ending::DestroyImmediate:
            DestroyImmediate(other);
            break;
        case Ending::DestroyObject:
            Destroy(host.gameObject());
            break;
    }
    Steps(10, 0.1f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(engine.invokes().pendingCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, InvokeOwnerDestroyed,
                         ::testing::Values(Ending::Destroy, Ending::DestroyImmediate, Ending::DestroyObject));

// Schedules once, in its first Update. frames must be set before the first step, as the callbacks
// use it without a null check.
class Scheduler : public Component {
public:
    std::vector<int>* frames = nullptr;
    void Update() override {
        if (done) return;
        done = true;
        Invoke("Now", 0, [this] {
            frames->push_back(Time::frameCount());
            Invoke("Chained", 0, [this] { frames->push_back(Time::frameCount()); });
        });
    }
    bool done = false;
};

// Now is scheduled in frame 1's Update and runs in frame 1, so due calls run after Update. Chained
// is scheduled while calls run and waits for frame 2, so zero-delay chains can't loop within one
// frame.
TEST_F(Invokes, NoDelayRunsThisFrameFromUpdateButNextFrameFromACall) {
    auto& s = GameObject::Create("s").AddComponent<Scheduler>();
    s.frames = &frames;
    Steps(3, 0.1f);
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

// A rate of 0 would not move the next due time forward, so the request is dropped with a log line
// and nothing becomes pending.
TEST_F(Invokes, RepeatingWithoutAPositiveRateIsRefused) {
    LogCapture log;
    host.InvokeRepeating("Spin", 0, 0, Record("spin"));
    Steps(3, 0.1f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(host.IsInvoking("Spin"));
    EXPECT_EQ(log.Count("InvokeRepeating \"Spin\" needs a rate above 0; the call was not scheduled."), 1);
}

// After shares Yield's due time and comes second, so it runs in spite of the exception. Yield runs
// at 0.1, 0.2 and 0.3 s and logs one line each time.
TEST_F(Invokes, AThrowingCallIsLoggedAndARepeatingOneGoesOn) {
    LogCapture log;
    int ticks = 0;
    host.InvokeRepeating("Yield", 0.1f, 0.1f, [&] {
        ++ticks;
        throw std::runtime_error("no money");
    });
    host.Invoke("After", 0.1f, Record("after"));
    EXPECT_NO_THROW(Steps(3, 0.1f));
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
    EXPECT_EQ(log.Count("Invoke \"Yield\" of host failed: no money (std::runtime_error)"), 3);
}

}  // namespace
