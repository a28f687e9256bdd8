/*
 * Drives one engine through a fixed script of frames and makes one chosen call into game code
 * throw or alter the hierarchy partway through. HookRun does the whole script in its constructor,
 * so a test builds one and then reads its members: the captured log, the bystander's frame count,
 * the handles and the shutDown flag. The misbehaving call is picked by name: Probe compares the
 * name of the running hook with `at` and calls `act` on the first match.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/startup_hooks.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/flow/routine.hpp"
#include "engine/flow/tweens.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/sphere_collider.hpp"

using namespace engine;

// Every kind of call from the engine into game code, failing or changing the hierarchy from
// inside, on an object "Pit" below "Site", beside a bystander that must keep its frames.
namespace {

const Vector3 kInside{0.5f, 0, 0};
const Vector3 kOutside{9, 0, 0};

// Each hook asks `act` what to do once it runs as the hook named `at`.
class Probe : public Component {
public:
    std::string at;
    std::function<void(Probe&)> act;
    bool done = false;

    void Hook(const std::string& name) {
        if (done || name != at || !act) return;
        // Set before the call because act may throw or destroy this probe. It also keeps a hook
        // that runs again, such as Update in the next frame, from acting twice.
        done = true;
        act(*this);
    }
    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }
    void OnTriggerEnter(Collider&) override { Hook("OnTriggerEnter"); }
    void OnTriggerExit(Collider&) override { Hook("OnTriggerExit"); }
};

// The wait comes first so that the failure happens when the routine is resumed, after it has given
// up control once.
Routine Digging(Probe* probe) {
    co_await NextFrame{};
    probe->Hook("Routine");
}

class Bystander : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Extra : public Component {};

// Builds the site, runs every kind of hook at least once, then shuts the engine down.
class HookRun {
public:
    // `act` may destroy the probe at many points of the script, so later steps test the handle
    // again before using it. With destroyInFrame false the pit survives the frames, and OnDestroy
    // comes from the shutdown instead.
    HookRun(const std::string& at, std::function<void(Probe&)> act, bool destroyInFrame = true) {
        // The lambda captures this, so the hook has to be removed before the run ends; otherwise
        // the next run's start-up could call into a dead object.
        StartupHooks::AddAfterSceneLoad("test.pit", [this] {
            if (probe) probe->Hook("Start-up hook");
        });
        {
            // The inner scope destroys the engine while log, site and probe still exist, so
            // shutdown errors are captured and the handles can be checked afterwards.
            Engine engine;
            GameObject& bystanderObject = GameObject::Create("Bystander");
            Bystander& bystander = bystanderObject.AddComponent<Bystander>();
            site = GameObject::Create("Site");
            GameObject& pitObject = GameObject::Create("Pit");
            pitObject.transform().SetParent(&site->transform());
            pitObject.AddComponent<BoxCollider>().isTrigger = true;
            pitObject.AddComponent<Extra>();
            // Added inactive so that the wake hooks see `at` and `act` already set.
            pitObject.SetActive(false);
            probe = pitObject.AddComponent<Probe>();
            probe->at = at;
            probe->act = std::move(act);
            pitObject.SetActive(true);
            GameObject& ball = GameObject::Create("Ball");
            ball.transform().SetPosition(kInside);
            ball.AddComponent<SphereCollider>();

            if (probe) probe->StartRoutine(Digging(probe.get()));
            // One step is 0.05 seconds, the same as this delay and the tween's duration below, so
            // both come due within the first four frames.
            if (probe) probe->Invoke("Dig", 0.05f, [p = probe.get()] { p->Hook("Invoke \"Dig\""); });
            if (probe)
                Tweens::ScaleY(probe->transform(), 2, 0.05f).OnComplete([this] {
                    if (probe) probe->Hook("Tween");
                });
            StartupHooks::RunAfterSceneLoad(engine);
            Frames(engine, 4);
            ball.transform().SetPosition(kOutside);
            Frames(engine, 1);
            if (pit()) pit()->SetActive(false);
            Frames(engine, 1);
            if (pit()) pit()->SetActive(true);
            if (destroyInFrame && pit()) Destroy(*pit());
            Frames(engine, 2);
            bystanderUpdates = bystander.updates;
        }
        shutDown = true;
        StartupHooks::Remove("test.pit");
    }

    // Goes through the probe, so it is null once the component is gone even if its object lives
    // on; the remaining steps then leave that object alone.
    GameObject* pit() const { return probe ? &probe->gameObject() : nullptr; }

    static void Frames(Engine& engine, int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.05f);
    }

    LogCapture log;
    Ref<GameObject> site;
    Ref<Probe> probe;
    int bystanderUpdates = 0;
    bool shutDown = false;
    // Sum of the Frames calls in the constructor: 4 + 1 + 1 + 2 = 8. A change to the script must
    // change this too.
    static constexpr int kFrames = 8;
};

// Each entry is both the key that Probe::Hook compares and the start of the expected log line, so
// the spelling must match the engine's wording.
const char* const kHooks[] = {"Awake",         "OnEnable",  "Start",          "Update",
                              "LateUpdate",    "OnDisable", "OnDestroy",      "OnTriggerEnter",
                              "OnTriggerExit", "Routine",   "Invoke \"Dig\"", "Tween"};

std::vector<std::string> Errors(const LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.lines())
        if (line.level == LogLevel::Error) errors.push_back(line.text);
    return errors;
}

struct Failure {
    const char* name;
    std::function<void()> raise;
    std::string described;
};

// What a thrown int is called in the log: the browser build's exceptions cannot name their type.
#ifdef __EMSCRIPTEN__
const std::string kThrownInt = "an exception of type unknown type";
#else
const std::string kThrownInt = "an exception of type int";
#endif

// Must stay below kThrownInt: both are initialized in order of definition, and this table copies
// that string. The second entry is not derived from std::exception, so a handler for that type
// alone would miss it.
const Failure kFailures[] = {
    {"standard", [] { throw std::runtime_error("dropped the trowel"); },
     "dropped the trowel (std::runtime_error)"},
    {"non-standard", [] { throw 42; }, kThrownInt},
};

TEST(HookGuard, EveryKindOfHookThatThrowsIsLoggedOnceAndTheFrameAndTheShutdownGoOn) {
    for (const Failure& failure : kFailures) {
        for (const char* hook : kHooks) {
            SCOPED_TRACE(std::string(hook) + ", " + failure.name);
            HookRun run(hook, [&](Probe&) { failure.raise(); });
            ASSERT_TRUE(run.shutDown);
            EXPECT_EQ(run.bystanderUpdates, HookRun::kFrames);
            // Comparing whole vectors also fails on a missing or second error. For Update and the
            // standard failure the one line is: Update of Site/Pit failed: dropped the trowel
            // (std::runtime_error).
            EXPECT_EQ(Errors(run.log), std::vector<std::string>{std::string(hook) +
                                                                " of Site/Pit failed: " + failure.described});
        }
    }
}

TEST(HookGuard, AStartupHookThatThrowsIsLoggedOnceWithItsName) {
    for (const Failure& failure : kFailures) {
        SCOPED_TRACE(failure.name);
        HookRun run("Start-up hook", [&](Probe&) { failure.raise(); });
        EXPECT_EQ(run.bystanderUpdates, HookRun::kFrames);
        EXPECT_EQ(Errors(run.log),
                  std::vector<std::string>{"Start-up hook test.pit failed: " + failure.described});
    }
}

TEST(HookGuard, AnOnDestroyThatThrowsAtShutdownLetsTheEngineRemoveEverything) {
    HookRun run(
        "OnDestroy", [](Probe&) { throw 42; }, false);
    ASSERT_TRUE(run.shutDown);
    EXPECT_FALSE(run.site);
    EXPECT_EQ(Errors(run.log), std::vector<std::string>{"OnDestroy of Site/Pit failed: " + kThrownInt});
}

// Structural changes from inside every hook: run under ASan, none may touch freed memory.
struct Change {
    const char* name;
    std::function<void(Probe&)> make;
};

const Change kChanges[] = {
    {"adds a component to its object", [](Probe& p) { p.gameObject().AddComponent<Extra>(); }},
    {"destroys a sibling at once", [](Probe& p) { DestroyImmediate(p.GetComponent<Extra>()); }},
    {"destroys itself at once", [](Probe& p) { DestroyImmediate(&p); }},
    {"destroys its object at once", [](Probe& p) { DestroyImmediate(p.gameObject()); }},
    {"destroys its parent at once",
     [](Probe& p) {
         if (Transform* parent = p.transform().parent()) DestroyImmediate(parent->gameObject());
     }},
    {"moves its object to the root", [](Probe& p) { p.transform().SetParent(nullptr); }},
    {"adds and destroys a child",
     [](Probe& p) {
         GameObject& child = GameObject::Create("Child");
         child.transform().SetParent(&p.transform());
         DestroyImmediate(child);
     }},
};

TEST(HookGuard, ChangingTheHierarchyFromInsideAnyHookIsSafe) {
    for (const Change& change : kChanges) {
        for (const char* hook : kHooks) {
            SCOPED_TRACE(std::string(hook) + " " + change.name);
            HookRun run(hook, change.make);
            ASSERT_TRUE(run.shutDown);
            EXPECT_EQ(run.bystanderUpdates, HookRun::kFrames);
            // Only a change to an object being destroyed is refused, and it says why.
            for (const std::string& error : Errors(run.log)) {
                // Hooks other than OnDestroy must log no error at all, while OnDestroy may log a
                // refusal or stay silent, depending on the change.
                EXPECT_EQ(std::string(hook), "OnDestroy");
                EXPECT_NE(error.find("being destroyed (std::logic_error)"), std::string::npos) << error;
            }
        }
    }
}

TEST(HookGuard, AnObjectDestroyedInsideItsOwnHookIsGoneForEveryHandleAtOnce) {
    bool goneInside = false;
    HookRun run("Update", [&](Probe& p) {
        // Taken before the destruction and tested while Update is still running, so the handle has
        // to go empty at once and not at the end of the frame.
        Ref<GameObject> self(p.gameObject());
        DestroyImmediate(p.gameObject());
        goneInside = !self;
    });
    EXPECT_TRUE(goneInside);
    EXPECT_TRUE(Errors(run.log).empty());
}

TEST(HookGuard, AddingAComponentToAnObjectBeingDestroyedIsRefused) {
    HookRun run("OnDestroy", [](Probe& p) { p.gameObject().AddComponent<Extra>(); });
    EXPECT_EQ(Errors(run.log),
              std::vector<std::string>{
                  "OnDestroy of Site/Pit failed: cannot add a component to Pit while it is being destroyed "
                  "(std::logic_error)"});
}

}  // namespace
