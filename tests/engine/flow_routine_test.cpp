/*
 * Checks coroutine routines owned by components: when they start, resume, end and free their
 * frames. StartRoutine runs a body at once up to its first wait, and engine.Step then resumes it
 * when that wait is over. Bodies write frame numbers or trace lines through pointers to storage
 * owned by the test, which must outlive the routine; those that may still run at the end of a test
 * write to fixture members.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/flow/routine.hpp"
#include "engine/flow/routine_runner.hpp"

using namespace engine;

namespace {

class Host : public Component {};

// Counts the frames of routines that have been freed.
struct FrameGuard {
    int* freed;
    // Runs when the body returns, throws or is destroyed while suspended, so the count covers each
    // way a coroutine can end. A body must have started for its guard to exist.
    ~FrameGuard() { ++*freed; }
};

Routine WaitThenMark(float seconds, std::vector<int>* frames) {
    frames->push_back(Time::frameCount());
    co_await WaitForSeconds{seconds};
    frames->push_back(Time::frameCount());
}

Routine EveryFrame(std::vector<int>* frames, int* freed, int count = 1000) {
    FrameGuard guard{freed};
    for (int i = 0; i < count; ++i) {
        frames->push_back(Time::frameCount());
        co_await NextFrame{};
    }
}

struct Routines : ::testing::Test {
    // Declared before the engine: routines still running at the end free their frames with it.
    std::vector<int> frames, otherFrames;
    int freed = 0, otherFreed = 0;
    Engine engine;
    Host& host = GameObject::Create("host").AddComponent<Host>();

    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

TEST_F(Routines, RunAtOnceUpToTheFirstWait) {
    host.StartRoutine(WaitThenMark(1.0f, &frames));
    EXPECT_EQ(frames, (std::vector<int>{0}));
    EXPECT_EQ(engine.routines().CountOf(host), 1);
}

struct WaitCase {
    float seconds;
    float dt;
    float timeScale;
    int resumeFrame;
};

class WaitForSecondsTiming : public Routines, public ::testing::WithParamInterface<WaitCase> {};

// Stops one frame short first, so an early resume fails apart from a late one. At timeScale 0.5 a
// 1/60 s step adds 1/120 s of game time, so a 1 s wait takes 120 frames.
TEST_P(WaitForSecondsTiming, ResumesInTheFirstFrameThatReachesTheWaitOnGameTime) {
    const WaitCase c = GetParam();
    Time::setTimeScale(c.timeScale);
    host.StartRoutine(WaitThenMark(c.seconds, &frames));
    Steps(c.resumeFrame - 1, c.dt);
    EXPECT_EQ(frames.size(), 1u) << "resumed early";
    engine.Step(c.dt);
    EXPECT_EQ(frames, (std::vector<int>{0, c.resumeFrame}));
}

INSTANTIATE_TEST_SUITE_P(Table, WaitForSecondsTiming,
                         ::testing::Values(WaitCase{1.0f, 1.0f / 60, 1, 60}, WaitCase{1.0f, 0.02f, 1, 50},
                                           WaitCase{1.5f, 0.1f, 1, 15}, WaitCase{0.25f, 0.1f, 1, 3},
                                           WaitCase{1.0f, 1.0f / 60, 0.5f, 120},
                                           WaitCase{1.0f, 1.0f / 60, 2, 30}, WaitCase{0.0f, 0.1f, 1, 1},
                                           // Ten minutes in, where the float clock has drifted.
                                           WaitCase{600.0f, 1.0f / 60, 1, 36000}));

// Ten frozen frames add nothing to the 0.1 s wait, which ends in frame 11, the first with time
// running. NextFrame counts frames and not time, so the other routine goes on.
TEST_F(Routines, WaitsStandStillWhileTimeIsFrozenButFramesGoOn) {
    std::vector<int> perFrame;
    host.StartRoutine(WaitThenMark(0.1f, &frames));
    host.StartRoutine(EveryFrame(&perFrame, &freed, 3));
    Time::setTimeScale(0);
    Steps(10, 0.1f);
    EXPECT_EQ(frames.size(), 1u);
    EXPECT_EQ(perFrame, (std::vector<int>{0, 1, 2}));
    Time::setTimeScale(1);
    engine.Step(0.1f);
    EXPECT_EQ(frames, (std::vector<int>{0, 11}));
}

class Starter : public Component {
public:
    std::vector<int>* frames = nullptr;
    int* freed = nullptr;
    void Update() override {
        if (started) return;
        started = true;
        StartRoutine(EveryFrame(frames, freed, 2));
    }
    bool started = false;
};

// The routine marks 1 during frame 1's Update and must not resume again within that frame, so its
// second mark is 2. The third step lets the body return and be freed.
TEST_F(Routines, NextFrameFromUpdateResumesInTheFollowingFrame) {
    auto& starter = GameObject::Create("starter").AddComponent<Starter>();
    starter.frames = &frames;
    starter.freed = &freed;
    Steps(3, 0.1f);
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
    EXPECT_EQ(freed, 1);
}

Routine StartsAnother(Host* host, std::vector<int>* frames, std::vector<int>* inner) {
    co_await NextFrame{};
    frames->push_back(Time::frameCount());
    host->StartRoutine(WaitThenMark(0, inner));
}

// The inner routine marks 1 at once, inside the outer one's resume. Its wait is zero, yet it isn't
// resumed before frame 2, so routines that start others can't keep one frame going for ever.
TEST_F(Routines, RoutinesStartedDuringTheRoutinesPhaseFirstResumeNextFrame) {
    std::vector<int> inner;
    host.StartRoutine(StartsAnother(&host, &frames, &inner));
    engine.Step(0.1f);
    EXPECT_EQ(frames, (std::vector<int>{1}));
    EXPECT_EQ(inner, (std::vector<int>{1}));
    engine.Step(0.1f);
    EXPECT_EQ(inner, (std::vector<int>{1, 2}));
}

enum class Ending { DestroyComponent, DestroyObject, DestroyParent, DestroyImmediate, StopAll };

class RoutineEnding : public Routines, public ::testing::WithParamInterface<Ending> {};

// host hangs under parent so that DestroyParent reaches it through the hierarchy. The routine
// marks frame 0 and two steps, and one more if destruction is deferred, hence at most 4 marks; its
// 1000 rounds rule out a natural end.
TEST_P(RoutineEnding, EndsTheRoutineAndFreesItsFrame) {
    GameObject& parent = GameObject::Create("parent");
    host.transform().SetParent(&parent.transform());
    host.StartRoutine(EveryFrame(&frames, &freed));
    Steps(2, 0.1f);
    switch (GetParam()) {
        case Ending::DestroyComponent:
            Destroy(host);
            break;
        case Ending::DestroyObject:
            Destroy(host.gameObject());
            break;
        case Ending::DestroyParent:
            Destroy(parent);
            break;
        case Ending::DestroyImmediate:
            DestroyImmediate(host.gameObject());
            break;
        case Ending::StopAll:
            host.StopAllRoutines();
            // A stop from outside frees a suspended routine at once, before the next step.
            EXPECT_EQ(freed, 1);
            break;
    }
    // Deferred destruction lets the routine run in this last frame.
    engine.Step(0.1f);
    const size_t resumed = frames.size();
    Steps(3, 0.1f);
    EXPECT_EQ(frames.size(), resumed);
    EXPECT_LE(resumed, 4u);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(engine.routines().activeCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineEnding,
                         ::testing::Values(Ending::DestroyComponent, Ending::DestroyObject,
                                           Ending::DestroyParent, Ending::DestroyImmediate, Ending::StopAll));

TEST_F(Routines, StopAllRoutinesLeavesOtherComponentsAlone) {
    auto& other = host.gameObject().AddComponent<Host>();
    host.StartRoutine(EveryFrame(&frames, &freed));
    other.StartRoutine(EveryFrame(&otherFrames, &otherFreed));
    host.StopAllRoutines();
    Steps(2, 0.1f);
    EXPECT_EQ(frames, (std::vector<int>{0}));
    EXPECT_EQ(otherFrames, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(engine.routines().CountOf(other), 1);
}

// The stop comes while the body is running, so its frame can't be freed under it. The routine ends
// at the second co_await, and the mark 2 is not reached.
Routine StopsItself(Host* host, std::vector<int>* frames, int* freed) {
    FrameGuard guard{freed};
    co_await NextFrame{};
    host->StopAllRoutines();
    frames->push_back(1);  // runs on to the next wait
    co_await NextFrame{};
    frames->push_back(2);
}

TEST_F(Routines, StoppingFromInsideRunsOnToTheNextWait) {
    host.StartRoutine(StopsItself(&host, &frames, &freed));
    Steps(3, 0.1f);
    EXPECT_EQ(frames, (std::vector<int>{1}));
    EXPECT_EQ(freed, 1);
}

// After DestroyImmediate the body doesn't touch host again, since the component is gone. Its own
// locals stay valid until the next wait, where the routine ends.
Routine DestroysItsObject(Host* host, std::vector<int>* frames, int* freed) {
    FrameGuard guard{freed};
    co_await NextFrame{};
    DestroyImmediate(host->gameObject());
    frames->push_back(1);
    co_await NextFrame{};
    frames->push_back(2);
}

TEST_F(Routines, ARoutineDestroyingItsOwnObjectEndsAtItsNextWait) {
    host.StartRoutine(DestroysItsObject(&host, &frames, &freed));
    Steps(3, 0.1f);
    EXPECT_EQ(frames, (std::vector<int>{1}));
    EXPECT_EQ(freed, 1);
}

// atOnce picks where the exception surfaces: inside the StartRoutine call, or when a later step
// resumes the body.
Routine Throws(std::vector<int>* frames, int* freed, bool atOnce) {
    FrameGuard guard{freed};
    if (!atOnce) co_await NextFrame{};
    frames->push_back(Time::frameCount());
    throw std::runtime_error("shovel broke");
}

// The first Throws ends inside StartRoutine, which returns normally with the frame already freed.
// The second throws in frame 1 while survivor runs on to its third mark, so a failure doesn't
// disturb the owner's other routines.
TEST_F(Routines, AnExceptionIsLoggedAndEndsOnlyThatRoutine) {
    LogCapture log;
    std::vector<int> survivor;
    int survivorFreed = 0;
    host.StartRoutine(EveryFrame(&survivor, &survivorFreed, 3));
    host.StartRoutine(Throws(&frames, &freed, true));
    EXPECT_EQ(freed, 1);
    host.StartRoutine(Throws(&frames, &freed, false));
    EXPECT_NO_THROW(Steps(3, 0.1f));
    EXPECT_EQ(frames, (std::vector<int>{0, 1}));
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(survivor, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(log.Count("Routine of host failed: shovel broke (std::runtime_error)"), 2);
    EXPECT_EQ(log.lines().back().level, LogLevel::Error);
}

Routine Child(std::vector<std::string>* trace, int* freed, float wait, bool fail) {
    FrameGuard guard{freed};
    trace->push_back("child " + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{wait};
    trace->push_back("child done " + std::to_string(Time::frameCount()));
    if (fail) throw std::runtime_error("child failed");
}

// The first child is awaited inside try, so its exception arrives at the co_await as if from a
// plain call; the second child runs after it either way.
Routine Parent(std::vector<std::string>* trace, int* freed, bool fail) {
    FrameGuard guard{freed};
    trace->push_back("parent");
    try {
        co_await Child(trace, freed, 0.3f, fail);
    } catch (const std::runtime_error& e) {
        trace->push_back(std::string("caught ") + e.what());
    }
    trace->push_back("parent after " + std::to_string(Time::frameCount()));
    co_await Child(trace, freed, 0, false);
    trace->push_back("parent end " + std::to_string(Time::frameCount()));
}

// An awaited child starts without a step in between. The 0.3 s child ends in step 3, and the
// parent goes on and starts the second child in that same step; the zero wait takes one more, so
// both end in step 4. Three guards are freed: the parent's and those of the two children.
TEST_F(Routines, AwaitingARoutineRunsItInPlaceAndPassesOnItsException) {
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        std::vector<std::string> trace;
        freed = 0;
        // The engine's frame count carries over from the first pass to the second, so the expected
        // numbers are relative to it.
        const int f = Time::frameCount();
        auto at = [&](int n) { return std::to_string(f + n); };
        host.StartRoutine(Parent(&trace, &freed, fail));
        Steps(5, 0.1f);
        std::vector<std::string> expected{"parent", "child " + at(0), "child done " + at(3)};
        if (fail) expected.push_back("caught child failed");
        for (auto s :
             {"parent after " + at(3), "child " + at(3), "child done " + at(4), "parent end " + at(4)})
            expected.push_back(s);
        EXPECT_EQ(trace, expected);
        EXPECT_EQ(freed, 3);
    }
}

// Parent and its first child are both suspended in the 0.3 s wait. Destroying the object frees
// both, and the second child doesn't start.
TEST_F(Routines, StoppingDuringANestedWaitFreesEveryFrame) {
    std::vector<std::string> trace;
    host.StartRoutine(Parent(&trace, &freed, false));
    engine.Step(0.1f);
    DestroyImmediate(host.gameObject());
    engine.Step(0.1f);
    EXPECT_EQ(freed, 2);
    EXPECT_EQ(trace.size(), 2u);
}

}  // namespace
