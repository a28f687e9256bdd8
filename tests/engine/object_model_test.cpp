/*
 * Checks the rules for objects and components: the order of lifecycle hooks, delayed and immediate
 * destruction, lookups, transforms, cloning, scene unloading and the clock. Small components
 * defined here act as probes; Recorder writes each hook call to a global list, which the tests
 * compare as a whole sequence. AddComponent and SetActive run Awake and OnEnable at once, while
 * Start, the updates and delayed destruction happen inside Engine::Step. Most checks therefore
 * come in pairs, before and after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

using namespace engine;

namespace {

// Shared by all tests in the process, so it has to be cleared before each use; the ObjectModel
// fixture does so in its constructor.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    // Awake and OnEnable run inside AddComponent, before a caller can change the label, so they
    // are recorded under this default.
    std::string label = "r";
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

// Carries one plain value and two references, enough to show what cloning copies and what it
// redirects.
class Pointer : public Component {
public:
    int value = 0;
    Ref<GameObject> target;
    Ref<Pointer> other;
};

class Spawner : public Component {
public:
    void Update() override {
        // Without this guard every frame would add another Recorder and the expected call list
        // would never settle.
        if (spawned) return;
        spawned = true;
        auto& r = GameObject::Create("late").AddComponent<Recorder>();
        r.label = "late";
    }
    bool spawned = false;
};

struct ObjectModel : ::testing::Test {
    ObjectModel() { g_calls.clear(); }
    Engine engine;
};

TEST_F(ObjectModel, LifecycleRunsInOrderAndStartPrecedesFirstUpdate) {
    auto& r = GameObject::Create("a").AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.LateUpdate", "r.Update", "r.LateUpdate"}));
    g_calls.clear();
    // Only marks the object: no hook runs here, and it still gets one full Update and LateUpdate
    // in the next step before OnDisable and OnDestroy.
    Destroy(r.gameObject());
    EXPECT_TRUE(g_calls.empty());
    engine.Step(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(ObjectModel, ComponentsCreatedDuringUpdateStartNextFrame) {
    GameObject::Create("spawner").AddComponent<Spawner>();
    // The Recorder added during this Update gets neither Start nor Update in the same frame; both
    // come in the next step, under the new label.
    engine.Step(0.1f);
    // Awake ran inside AddComponent, before the label was set.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    engine.Step(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "late.Start", "late.Update",
                                                 "late.LateUpdate"}));
}

TEST_F(ObjectModel, InactiveObjectsWakeOnFirstActivation) {
    GameObject& parent = GameObject::Create("parent");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&parent.transform());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // The child is active itself but has an inactive parent, so even Awake is held back. It runs
    // when the parent is first activated, directly inside SetActive, and not again on later
    // activations.
    child.AddComponent<Recorder>();
    engine.Step(0.1f);
    EXPECT_TRUE(g_calls.empty());
    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent.SetActive(false);
    EXPECT_EQ(g_calls.back(), "r.OnDisable");
    parent.SetActive(true);
    EXPECT_EQ(g_calls.back(), "r.OnEnable");
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Awake"), 1);
}

TEST_F(ObjectModel, DestroyWaitsForEndOfFrameAndRefsReadUnset) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&parent.transform());
    Ref<GameObject> childRef = child;
    Ref<Transform> childTransform = child.transform();
    Destroy(child);
    // Until the frame ends the child is still attached and its references still read as set.
    EXPECT_EQ(parent.transform().childCount(), 1);
    EXPECT_TRUE(childRef);
    engine.Step(0.1f);
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childTransform);
    EXPECT_TRUE(childRef == nullptr);
    // Using a reference to a destroyed object throws instead of touching freed memory. The cast to
    // void marks the result as deliberately unused.
    EXPECT_THROW((void)childRef->name(), MissingReferenceError);

    GameObject& other = GameObject::Create("other");
    other.transform().SetParent(&parent.transform());
    Ref<GameObject> otherRef = other;
    // Takes effect before the call returns, so no Step is needed for the reference and the child
    // count to change.
    DestroyImmediate(other);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST_F(ObjectModel, DestroyingAParentTakesItsSubtreeAndASingleComponentLeavesTheObject) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&parent.transform());
    auto& rec = child.AddComponent<Recorder>();
    Ref<Recorder> recRef = rec;
    Ref<GameObject> childRef = child;
    // Removes only the component. From here on rec is dangling; recRef is the one that can still
    // be asked.
    DestroyImmediate(rec);
    EXPECT_FALSE(recRef);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(child.GetComponent<Recorder>(), nullptr);
    Destroy(parent);
    engine.Step(0.1f);
    EXPECT_FALSE(childRef);
    // Only parent was passed to Destroy, so a count of zero shows that the child went with it.
    EXPECT_EQ(engine.activeScene().objectCount(), 0);
}

TEST_F(ObjectModel, LookupsSearchSelfChildrenAndParents) {
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    a.transform().SetParent(&root.transform());
    b.transform().SetParent(&a.transform());
    auto& pb = b.AddComponent<Pointer>();
    auto& pr = root.AddComponent<Pointer>();
    // Searches begin with the object itself: root finds its own Pointer before the one on b, while
    // a has none and gets b's from below or root's from above.
    EXPECT_EQ(root.GetComponentInChildren<Pointer>(), &pr);
    EXPECT_EQ(a.GetComponentInChildren<Pointer>(), &pb);
    EXPECT_EQ(a.GetComponentInParent<Pointer>(), &pr);
    EXPECT_EQ(b.GetComponentInParent<Pointer>(), &pb);
    b.SetActive(false);
    // Inactive objects are skipped unless true is passed, so switching off b leaves a with nothing
    // to find.
    EXPECT_EQ(a.GetComponentInChildren<Pointer>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Pointer>(true), &pb);
    EXPECT_EQ(root.GetComponentsInChildren<Pointer>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Pointer>(true).size(), 2u);
    EXPECT_EQ(root.transform().Find("a"), &a.transform());
    // Find looks at direct children only; b is a grandchild of root.
    EXPECT_EQ(root.transform().Find("b"), nullptr);
}

TEST_F(ObjectModel, FindObjectsOfTypeFollowsTheHierarchyNotCreationOrder) {
    GameObject& second = GameObject::Create("second");
    GameObject& first = GameObject::Create("first");
    GameObject& child = GameObject::Create("child");
    // Moves second behind first among the roots. Walking the tree depth first then gives first,
    // child, second, although the objects were created in another order and the components were
    // added in yet another.
    second.transform().SetSiblingIndex(1);
    child.transform().SetParent(&first.transform());
    auto& p2 = second.AddComponent<Pointer>();
    auto& pc = child.AddComponent<Pointer>();
    auto& p1 = first.AddComponent<Pointer>();
    EXPECT_EQ(FindObjectsOfType<Pointer>(), (std::vector<Pointer*>{&p1, &pc, &p2}));
    EXPECT_EQ(FindObjectOfType<Pointer>(), &p1);
    // Also hides child, which is inactive through its parent, so only p2 is left to find.
    first.SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Pointer>(), (std::vector<Pointer*>{&p2}));
    EXPECT_EQ(FindObjectOfType<Pointer>(), &p2);
    EXPECT_EQ(FindObjectsOfType<Pointer>(true).size(), 3u);
    EXPECT_EQ(FindObjectOfType<Pointer>(true), &p1);
    // A destroyed component is not found.
    DestroyImmediate(p2);
    EXPECT_EQ(FindObjectOfType<Pointer>(), nullptr);
}

TEST_F(ObjectModel, WorldPoseFollowsParentAndSetParentKeepsIt) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("child");
    child.transform().SetPosition({10, 0, 4});
    // By default SetParent recomputes the local pose so that the world position stays at {10, 0,
    // 4}.
    child.transform().SetParent(&parent.transform());
    const Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.z, 4, 1e-4f);
    // Local {0, 0, 1} is scaled by 2 to {0, 0, 2}, turned 90 degrees about y to {2, 0, 0}, then
    // moved by the parent's 10 to x = 12.
    child.transform().SetLocalPosition({0, 0, 1});
    const Vector3 q = child.transform().position();  // forward of a parent turned right, scaled 2
    EXPECT_NEAR(q.x, 12, 1e-4f);
    EXPECT_NEAR(q.z, 0, 1e-4f);
    GameObject& moved = GameObject::Create("moved");
    // Passing false keeps the local pose instead, so an object at the origin jumps to the parent's
    // position, x = 10.
    moved.transform().SetParent(&parent.transform(), false);
    EXPECT_NEAR(moved.transform().position().x, 10, 1e-4f);
}

TEST_F(ObjectModel, InstantiateClonesStateAndRemapsInnerReferences) {
    // Instantiate copies a Pointer's fields through this function. Remapped swaps a reference to
    // an object inside the cloned tree for its copy and leaves other references alone.
    ComponentRegistry::Instance().Register<Pointer>("Test.Pointer",
                                                    [](Pointer& to, const Pointer& from, const CloneMap& m) {
                                                        to.value = from.value;
                                                        to.target = from.target.Remapped(m);
                                                        to.other = from.other.Remapped(m);
                                                    });
    GameObject& outside = GameObject::Create("outside");
    GameObject& tmpl = GameObject::Create("tmpl");
    GameObject& inner = GameObject::Create("inner");
    inner.transform().SetParent(&tmpl.transform());
    inner.transform().SetLocalPosition({1, 2, 3});
    inner.SetTag("Zone");
    auto& rootPtr = tmpl.AddComponent<Pointer>();
    auto& innerPtr = inner.AddComponent<Pointer>();
    rootPtr.value = 7;
    rootPtr.target = inner;
    rootPtr.other = innerPtr;
    // Points out of the template, so the clone must still refer to the very same object.
    innerPtr.target = outside;

    GameObject& holder = GameObject::Create("holder");
    GameObject& clone = Instantiate(tmpl, &holder.transform());
    // Only the root of the clone gets the suffix; the inner object keeps its name.
    EXPECT_EQ(clone.name(), "tmpl(Clone)");
    EXPECT_EQ(clone.transform().parent(), &holder.transform());
    ASSERT_EQ(clone.transform().childCount(), 1);
    GameObject& innerClone = clone.transform().GetChild(0).gameObject();
    EXPECT_EQ(innerClone.name(), "inner");
    EXPECT_EQ(innerClone.tag(), "Zone");
    EXPECT_NEAR(innerClone.transform().localPosition().y, 2, 1e-6f);
    auto* cloned = clone.GetComponent<Pointer>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->value, 7);
    EXPECT_EQ(cloned->target.get(), &innerClone);
    EXPECT_EQ(cloned->other.get(), innerClone.GetComponent<Pointer>());
    EXPECT_EQ(innerClone.GetComponent<Pointer>()->target.get(), &outside);
}

TEST_F(ObjectModel, SurvivorsOfSceneUnloadLiveInThePersistentScene) {
    Scene& level = engine.CreateScene("Level", 1);
    // Create places new objects in the active scene, so this has to come first for them to belong
    // to Level.
    engine.SetActiveScene(level);
    GameObject& keep = GameObject::Create("keep");
    GameObject& child = GameObject::Create("child");
    child.transform().SetParent(&keep.transform());
    Ref<GameObject> lost = GameObject::Create("lost");
    // Called on the child, but the whole tree moves to the persistent scene, so keep survives as
    // well.
    DontDestroyOnLoad(child);
    engine.UnloadScene(level);
    EXPECT_FALSE(lost);
    EXPECT_EQ(&keep.scene(), &engine.dontDestroyOnLoadScene());
    EXPECT_EQ(&child.scene(), &engine.dontDestroyOnLoadScene());
}

TEST_F(ObjectModel, ClockAdvancesBySteppedTimeAndScale) {
    engine.Step(0.5f);
    Time::setTimeScale(0.5f);
    // The first step adds 0.5 s and this one 0.5 x 0.5 = 0.25, so scaled time is 0.75 while
    // unscaled time is 1.0. deltaTime is the scaled value.
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(Time::time(), 0.75f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f);
    EXPECT_EQ(Time::frameCount(), 2);
    // The scale is set through a static call, so it is put back for whatever runs next.
    Time::setTimeScale(1);
}

}  // namespace

namespace {

class Failing : public Component {
public:
    int updates = 0;
    void Update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

TEST(EngineFrame, AFailingHookIsLoggedAndTheFrameGoesOn) {
    Engine engine;
    LogCapture log;
    auto& failing = GameObject::Create("bad").AddComponent<Failing>();
    // This test does not use the ObjectModel fixture, so it clears the shared list itself.
    g_calls.clear();
    GameObject::Create("good").AddComponent<Recorder>();
    engine.Step(0.1f);
    engine.Step(0.1f);
    // Two updates in two steps: a component that throws is neither disabled nor removed. The good
    // object, created after it, is still updated in both frames.
    EXPECT_EQ(failing.updates, 2);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 2);
    EXPECT_TRUE(log.Contains("Update of bad failed: boom (std::runtime_error)"));
}

}  // namespace
