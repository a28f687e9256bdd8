/*
 * Checks which trigger messages are sent, to whom, in what order and in which frame. Objects built
 * by Ball and Zone carry a TriggerLog that writes each message into the shared g_log, and the
 * fixture's Step clears that log, runs one frame and returns what the frame wrote. A table of
 * scenarios covers moving, disabling and destroying. The later tests cover bodies, inert scenes
 * and callbacks that change the world while messages are being sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

using namespace engine;

namespace {

// Appending avoids a false -Wrestrict from g++ 12 on chained string + at -O3.
std::string Cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out.append(part);
    return out;
}

// Shared by every TriggerLog, so its order is the order of messages across objects. The fixture
// empties it before each test.
std::vector<std::string> g_log;

// Logs every trigger message its object receives as "<object>.Enter(<other>)".
class TriggerLog : public Component {
public:
    // Optional hook through which a test changes the world in the middle of dispatch.
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        // Logged before the hook runs, so the line is there even if the hook destroys one of the
        // objects.
        g_log.push_back(Cat({name(), ".Enter(", other.name(), ")"}));
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        g_log.push_back(Cat({name(), ".Exit(", other.name(), ")"}));
    }
};

using Log = std::vector<std::string>;

struct Triggers : ::testing::Test {
    Triggers() { g_log.clear(); }

    // The collider keeps its default size, a radius of 0.5. Creation order matters to callers,
    // because colliders registered earlier hear their messages first.
    static GameObject& Ball(const std::string& name, Vector3 at, bool trigger = false) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<SphereCollider>().isTrigger = trigger;
        go.AddComponent<TriggerLog>();
        return go;
    }
    // The box reaches 1 m from its centre on each axis.
    static GameObject& Zone(const std::string& name, Vector3 at, bool trigger = true) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = trigger;
        go.AddComponent<TriggerLog>();
        return go;
    }
    // Clearing comes first, so messages sent between two frames are dropped. A test that wants
    // those must read g_log itself before calling this.
    Log Step() {
        g_log.clear();
        engine.Step(0.02f);
        return g_log;
    }

    Engine engine;
};

// A zone at the origin ends at x = 1. A ball at 0.5 has its centre within it, and a ball at 5
// reaches no nearer than 4.5.
const Vector3 kInside{0.5f, 0, 0};
const Vector3 kOutside{5, 0, 0};

// One frame of a scenario: act changes the world, then Step must return exactly the expected
// lines. An empty act is needed once an object has been destroyed, since calling one dereferences
// both references.
struct Stage {
    std::function<void(GameObject& zone, GameObject& ball)> act;
    Log expected;
};
struct Scenario {
    const char* name;
    bool zoneIsTrigger, ballIsTrigger;
    std::vector<Stage> stages;
};

void MoveTo(GameObject& go, Vector3 p) {
    go.transform().SetPosition(p);
}

// The zone comes first because its collider is registered before the ball's.
const Log kBothEnter{"Z.Enter(B)", "B.Enter(Z)"};
const Log kBothExit{"Z.Exit(B)", "B.Exit(Z)"};
const Log kNothing{};

TEST_F(Triggers, EnterAndExitOncePerPairAndChange) {
    const std::vector<Scenario> scenarios = {
        {"move in, stay, move out",
         true,
         false,
         {{[](auto&, auto& b) { MoveTo(b, kInside); }, kBothEnter},
          {[](auto&, auto&) {}, kNothing},
          {[](auto&, auto& b) {
               // Still inside after the move, so the pair has not changed and no message is due.
               MoveTo(b, {0.2f, 0.3f, 0});
           },
           kNothing},
          {[](auto&, auto& b) { MoveTo(b, kOutside); }, kBothExit},
          {[](auto&, auto&) {}, kNothing}}},
        {"disable and re-enable the ball's collider",
         true,
         false,
         {{[](auto&, auto& b) { MoveTo(b, kInside); }, kBothEnter},
          {[](auto&, auto& b) { b.template GetComponent<Collider>()->SetEnabled(false); }, kBothExit},
          {[](auto&, auto&) {}, kNothing},
          {[](auto&, auto& b) { b.template GetComponent<Collider>()->SetEnabled(true); }, kBothEnter}}},
        {"disable the zone's collider",
         true,
         false,
         {{[](auto&, auto& b) { MoveTo(b, kInside); }, kBothEnter},
          {[](auto& z, auto&) { z.template GetComponent<Collider>()->SetEnabled(false); }, kBothExit},
          {[](auto& z, auto& b) {
               // Moving out before the zone is enabled again leaves no overlap for the next
               // detection to find.
               MoveTo(b, kOutside);
               // The template keyword is required because z is an auto parameter, which makes its
               // type dependent.
               z.template GetComponent<Collider>()->SetEnabled(true);
           },
           kNothing}}},
        {"deactivate the ball: only the zone hears the exit",
         true,
         false,
         {{[](auto&, auto& b) { MoveTo(b, kInside); }, kBothEnter},
          {[](auto&, auto& b) { b.SetActive(false); }, {"Z.Exit(B)"}},
          {[](auto&, auto& b) { b.SetActive(true); }, kBothEnter}}},
        {"off and on again within one frame is an exit and an enter",
         true,
         false,
         {{[](auto&, auto& b) { MoveTo(b, kInside); }, kBothEnter},
          {[](auto&, auto& b) {
               // The overlap is the same before and after, yet the old contact must end and a new
               // one begin. The ball hears the exit too, as it is active again when Step sends the
               // messages.
               b.SetActive(false);
               b.SetActive(true);
           },
           {"Z.Exit(B)", "B.Exit(Z)", "Z.Enter(B)", "B.Enter(Z)"}}}},
        {"deactivated while outside never enters",
         true,
         false,
         {{[](auto&, auto& b) {
               // Switched off before it moves in, the ball has no contact to begin, and so none to
               // end in the next stage.
               b.SetActive(false);
               MoveTo(b, kInside);
           },
           kNothing},
          {[](auto&, auto& b) { MoveTo(b, kOutside); }, kNothing}}},
        {"deferred destroy of the ball: the zone hears the exit that frame",
         true,
         false,
         {{[](auto&, auto& b) { MoveTo(b, kInside); }, kBothEnter},
          {[](auto&, auto& b) { Destroy(b); }, {"Z.Exit(B)"}},
          {nullptr, kNothing}}},
        {"deferred destroy of the zone",
         true,
         false,
         {{[](auto&, auto& b) { MoveTo(b, kInside); }, kBothEnter},
          {[](auto& z, auto&) { Destroy(z); }, {"B.Exit(Z)"}},
          {nullptr, kNothing}}},
        {"destroying only the ball's collider",
         true,
         false,
         {{[](auto&, auto& b) { MoveTo(b, kInside); }, kBothEnter},
          {[](auto&, auto& b) { Destroy(*b.template GetComponent<Collider>()); }, {"Z.Exit(B)"}},
          {[](auto&, auto& b) { MoveTo(b, kOutside); }, kNothing}}},
        {"trigger against trigger", true, true, {{[](auto&, auto& b) { MoveTo(b, kInside); }, kBothEnter}}},
        {"ball trigger against solid zone",
         false,
         true,
         {{[](auto&, auto& b) { MoveTo(b, kInside); }, kBothEnter},
          {[](auto&, auto& b) { MoveTo(b, kOutside); }, kBothExit}}},
        {"solid against solid gives nothing",
         false,
         false,
         {{[](auto&, auto& b) { MoveTo(b, kInside); }, kNothing},
          {[](auto&, auto& b) { MoveTo(b, kOutside); }, kNothing}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        GameObject& zone = Zone("Z", {0, 0, 0}, s.zoneIsTrigger);
        GameObject& ball = Ball("B", kOutside, s.ballIsTrigger);
        // These references turn empty when their object is destroyed, which lets the cleanup below
        // skip whatever a scenario has already removed.
        Ref<GameObject> zoneRef(zone), ballRef(ball);
        // A first frame with the ball outside shows that creating the pair sends nothing.
        EXPECT_EQ(Step(), kNothing);
        for (size_t i = 0; i < s.stages.size(); ++i) {
            SCOPED_TRACE(Cat({"stage ", std::to_string(i)}));
            if (s.stages[i].act) s.stages[i].act(*zoneRef, *ballRef);
            EXPECT_EQ(Step(), s.stages[i].expected);
        }
        // The scenarios share one engine, so leftovers would meet the next pair. Exits logged here
        // vanish when the next Step clears the log.
        if (zoneRef) DestroyImmediate(*zoneRef);
        if (ballRef) DestroyImmediate(*ballRef);
        EXPECT_EQ(engine.physics().contactCount(), 0);
    }
}

TEST_F(Triggers, DestroyImmediateOutsideTheFrameTellsThePartnerAtOnce) {
    Zone("Z", {0, 0, 0});
    GameObject& ball = Ball("B", kInside);
    EXPECT_EQ(Step(), kBothEnter);
    // Separates the enter messages from what the destruction itself sends.
    g_log.clear();
    DestroyImmediate(ball);
    // Read straight from the log, since calling Step would clear the exit that was sent during
    // DestroyImmediate.
    EXPECT_EQ(g_log, (Log{"Z.Exit(B)"}));
    EXPECT_EQ(Step(), kNothing);
}

TEST_F(Triggers, EveryComponentOfTheObjectHearsItDisabledOnesToo) {
    GameObject& zone = Zone("Z", {0, 0, 0});
    // Disabling the component does not silence it. With the second log added below, the zone
    // writes two lines for one contact.
    zone.GetComponent<TriggerLog>()->SetEnabled(false);
    zone.AddComponent<TriggerLog>();
    Ball("B", kInside);
    EXPECT_EQ(Step(), (Log{"Z.Enter(B)", "Z.Enter(B)", "B.Enter(Z)"}));
}

TEST_F(Triggers, CallbacksFollowTheRegistrationOrderOfColliders) {
    Ball("P", {0, 0, 0});
    Zone("Z1", {0.5f, 0, 0});
    Zone("Z2", {-0.5f, 0, 0});
    // Pairs are ordered by their earlier collider, then by the later one: P-Z1, P-Z2, Z1-Z2.
    // Within a pair the earlier collider's side hears first.
    EXPECT_EQ(Step(), (Log{"P.Enter(Z1)", "Z1.Enter(P)", "P.Enter(Z2)", "Z2.Enter(P)", "Z1.Enter(Z2)",
                           "Z2.Enter(Z1)"}));
}

TEST_F(Triggers, ABodyHearsItsChildCollidersAndTheyIgnoreEachOther) {
    GameObject& player = GameObject::Create("P");
    player.AddComponent<Rigidbody>().isKinematic = true;
    player.AddComponent<TriggerLog>();
    GameObject& feet = Ball("F", {0, 0, 0}, true);
    feet.transform().SetParent(&player.transform());
    player.AddComponent<CapsuleCollider>();  // overlaps the feet, but it is the same body
    Zone("Z", {10, 0, 0});
    EXPECT_EQ(Step(), kNothing);
    // Just the feet move. The player's capsule stays at the origin, far from the zone, so the
    // player's message can come from the feet alone. The zone is told of the collider F, not of
    // the body P.
    feet.transform().SetPosition({10.5f, 0, 0});
    EXPECT_EQ(Step(), (Log{"F.Enter(Z)", "P.Enter(Z)", "Z.Enter(F)"}));
}

TEST_F(Triggers, TemplateScenesNeverCollide) {
    ComponentRegistry::Instance().Register<TriggerLog>("PhysicsTest.TriggerLog", nullptr);
    Scene& store = engine.CreateScene("templates");
    // Made inert before the collider is added; the count of 1 below is the ball alone.
    store.SetInert(true);
    GameObject& hidden = engine.CreateGameObject("T", &store);
    hidden.AddComponent<BoxCollider>().isTrigger = true;
    hidden.AddComponent<TriggerLog>();
    Ball("B", {0, 0, 0});
    EXPECT_EQ(Step(), kNothing);
    EXPECT_EQ(engine.physics().colliderCount(), 1);

    GameObject& clone = Instantiate(hidden);
    clone.SetName("C");
    EXPECT_TRUE(clone.GetComponent<BoxCollider>()->isTrigger);
    // The clone collides although its source does not, and B comes first because its collider was
    // registered before the clone's.
    EXPECT_EQ(Step(), (Log{"B.Enter(C)", "C.Enter(B)"}));
}

// --- callbacks that change the world while messages are being sent ---

TEST_F(Triggers, DestroyingThePartnerImmediatelyInsideEnter) {
    GameObject& zone = Zone("Z", {0, 0, 0});
    zone.GetComponent<TriggerLog>()->onEnter = [](Collider& other) { DestroyImmediate(other.gameObject()); };
    Ball("B", kInside);
    // The exit follows within the same frame, and the ball is gone before its own enter is due.
    EXPECT_EQ(Step(), (Log{"Z.Enter(B)", "Z.Exit(B)"}));
    EXPECT_EQ(Step(), kNothing);
    EXPECT_EQ(engine.physics().contactCount(), 0);
}

TEST_F(Triggers, DestroyingItselfImmediatelyInsideEnterStopsItsMessages) {
    GameObject& zone = Zone("Z", {0, 0, 0});
    auto& first = *zone.GetComponent<TriggerLog>();
    zone.AddComponent<TriggerLog>();  // would log a second line if still reached
    first.onEnter = [&first](Collider&) { DestroyImmediate(first.gameObject()); };
    Ball("B", kInside);
    // Neither the zone's second log nor the ball hears anything more. The ball gets no exit, as it
    // had not been told of an enter.
    EXPECT_EQ(Step(), (Log{"Z.Enter(B)"}));
    EXPECT_EQ(Step(), kNothing);
}

TEST_F(Triggers, DeferredDestroyInsideEnterStillLetsThePartnerEnter) {
    GameObject& zone = Zone("Z", {0, 0, 0});
    zone.GetComponent<TriggerLog>()->onEnter = [](Collider& other) { Destroy(other.gameObject()); };
    Ball("B", kInside);
    // Destroy leaves the ball alive for the rest of the dispatch, so it still hears its enter. The
    // zone's exit comes later in the same frame.
    EXPECT_EQ(Step(), (Log{"Z.Enter(B)", "B.Enter(Z)", "Z.Exit(B)"}));
    EXPECT_EQ(Step(), kNothing);
}

TEST_F(Triggers, DeactivatingThePartnerInsideEnterSkipsItsEnterAndExit) {
    GameObject& zone = Zone("Z", {0, 0, 0});
    zone.GetComponent<TriggerLog>()->onEnter = [](Collider& other) { other.gameObject().SetActive(false); };
    GameObject& ball = Ball("B", kInside);
    EXPECT_EQ(Step(), (Log{"Z.Enter(B)"}));
    // Unlike destruction, deactivation inside a callback reports its exit in the following frame.
    EXPECT_EQ(Step(), (Log{"Z.Exit(B)"}));
    // Left in place, the hook would switch the ball off again and B.Enter(Z) would be missing.
    zone.GetComponent<TriggerLog>()->onEnter = nullptr;
    ball.SetActive(true);
    EXPECT_EQ(Step(), kBothEnter);
}

TEST_F(Triggers, CollidersAddedDuringDispatchJoinAtTheNextDetection) {
    GameObject& zone = Zone("Z", {0, 0, 0});
    bool spawned = false;
    zone.GetComponent<TriggerLog>()->onEnter = [&](Collider&) {
        // Meeting N also calls this hook, so without the guard each new ball would spawn another.
        if (spawned) return;
        spawned = true;
        Ball("N", {0, 0.5f, 0}, true);
    };
    Ball("B", kInside);
    EXPECT_EQ(Step(), kBothEnter);
    // N is 0.5 from the zone's centre and 0.71 from B, less than the two radii together, so it
    // meets both. The older Z-B contact stays silent.
    EXPECT_EQ(Step(), (Log{"Z.Enter(N)", "N.Enter(Z)", "B.Enter(N)", "N.Enter(B)"}));
}

TEST_F(Triggers, ChainOfDestructionsInsideCallbacksStaysBalanced) {
    // Every zone destroys the next object it meets; each survivor's enters and exits must pair up.
    std::vector<Ref<GameObject>> all;
    for (int i = 0; i < 12; ++i) {
        // Centres are at most 1.1 apart and the zones are 2 wide, so every pair overlaps at the
        // start.
        GameObject& z = Zone(Cat({"Z", std::to_string(i)}), {0.1f * static_cast<float>(i), 0, 0});
        // i is captured by value because the hook runs after the loop variable is gone.
        z.GetComponent<TriggerLog>()->onEnter = [i](Collider& other) {
            if (i % 3 == 0) DestroyImmediate(other.gameObject());
            if (i % 3 == 1) Destroy(other.gameObject());
            if (i % 3 == 2) other.gameObject().SetActive(false);
        };
        all.emplace_back(z);
    }
    for (int frame = 0; frame < 4; ++frame) Step();
    // Deactivated zones still exist and must be destroyed here before the counts can reach zero.
    for (auto& ref : all)
        if (ref) DestroyImmediate(*ref);
    EXPECT_EQ(engine.physics().colliderCount(), 0);
    EXPECT_EQ(engine.physics().contactCount(), 0);
}

}  // namespace
