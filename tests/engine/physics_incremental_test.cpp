/*
 * Checks that the physics world keeps its trigger contacts right as colliders move, change shape,
 * switch off or gain a body. One test compares the engine's contact count and sphere queries with
 * a plain check of every pair over many random frames. The others put two objects with a
 * TriggerLog near each other and compare the exact enter and exit events of each step. Those
 * events go to a global list that the fixture's Step empties first, so each result covers one
 * frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/physics/sphere_collider.hpp"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Both objects of a pair carry one, so each contact shows up twice, once from either side.
class TriggerLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override {
        g_log.push_back(name() + ".Enter(" + other.name() + ")");
    }
    void OnTriggerExit(Collider& other) override { g_log.push_back(name() + ".Exit(" + other.name() + ")"); }
};

struct Incremental : ::testing::Test {
    Incremental() { g_log.clear(); }
    std::vector<std::string> Step() {
        g_log.clear();
        engine.Step(0.02f);
        return g_log;
    }
    Engine engine;
};

// Trigger pairs among registered colliders, each on its own object without bodies.
int BruteForceContacts(const std::vector<Collider*>& colliders) {
    // Visits each unordered pair once, since j starts after i; 121 colliders give 7260 pairs.
    int count = 0;
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = i + 1; j < colliders.size(); ++j) {
            Collider* a = colliders[i];
            Collider* b = colliders[j];
            // A pair counts when both colliders are registered and at least one is a trigger; two
            // solid colliders are left out.
            if (!a->isRegistered() || !b->isRegistered() || (!a->isTrigger && !b->isTrigger)) continue;
            if (Overlaps(a->worldShape(), b->worldShape())) ++count;
        }
    return count;
}

TEST_F(Incremental, ContactsMatchABruteForceCountWhileSomeCollidersMoveChangeOrLeave) {
    // A fixed seed makes the layout and all later moves repeat, so a failing frame can be
    // reproduced.
    Random::InitState(7);
    std::vector<Transform*> groups;
    for (int g = 0; g < 3; ++g) groups.push_back(&GameObject::Create("group").transform());
    std::vector<Collider*> colliders;
    for (int i = 0; i < 120; ++i) {
        GameObject& go = GameObject::Create("c" + std::to_string(i));
        // Every fourth collider goes under a group, ten to each. They later move only because
        // their parent moves, with no call on the collider's own transform.
        if (i % 4 == 0) go.transform().SetParent(groups[static_cast<size_t>(i / 4) % groups.size()]);
        go.transform().SetPosition({Random::Range(-15.0f, 15.0f), 0, Random::Range(-15.0f, 15.0f)});
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: {
                auto& box = go.AddComponent<BoxCollider>();
                box.size = {Random::Range(0.5f, 5.0f), 2, Random::Range(0.5f, 5.0f)};
                c = &box;
                break;
            }
            case 1:
                c = &go.AddComponent<SphereCollider>();
                break;
            default:
                c = &go.AddComponent<CapsuleCollider>();
        }
        c->isTrigger = i % 2 == 0;
        colliders.push_back(c);
    }
    // One huge zone takes the path for colliders covering many cells.
    auto& field = GameObject::Create("field").AddComponent<BoxCollider>();
    field.size = {60, 1, 60};
    field.isTrigger = true;
    // Sits at index 120, beyond the % 120 picks below, so the zone is never resized, flipped or
    // switched off there.
    colliders.push_back(&field);

    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        engine.Step(0.02f);
        // The changes at the end of the loop body are made after both checks, so this compares the
        // state that the Step above has just processed.
        ASSERT_EQ(engine.physics().contactCount(), BruteForceContacts(colliders));
        const Vector3 probe{Random::Range(-10.0f, 10.0f), 0, Random::Range(-10.0f, 10.0f)};
        std::vector<Collider*> brute;
        for (Collider* c : colliders)
            if (c->isRegistered() && Overlaps(CollisionShape::Sphere(probe, 3), c->worldShape()))
                brute.push_back(c);
        // Compares whole vectors, so the query must return its hits in creation order, not merely
        // the same set.
        ASSERT_EQ(Physics::OverlapSphere(probe, 3), brute);

        // A few colliders move, one group moves, a shape grows, a flag flips, one leaves or returns.
        for (int k = 0; k < 6; ++k) {
            Transform& t = colliders[static_cast<size_t>(Random::Range(0, 120))]->transform();
            t.SetPosition(t.position() + Vector3{Random::Range(-4.0f, 4.0f), 0, Random::Range(-4.0f, 4.0f)});
        }
        Transform& group = *groups[static_cast<size_t>(frame) % groups.size()];
        group.SetPosition(group.position() + Vector3{Random::Range(-2.0f, 2.0f), 0, 0});
        // The index is 1 more than a multiple of 3, which is where the spheres are, and 120 is a
        // multiple of 3, so the cast succeeds on every frame. Over 40 frames each of the 40
        // spheres is resized once.
        if (auto* sphere = dynamic_cast<SphereCollider*>(colliders[static_cast<size_t>(frame * 3 + 1) % 120]))
            sphere->radius = Random::Range(0.2f, 3.0f);
        colliders[static_cast<size_t>(frame * 7) % 120]->isTrigger ^= true;
        Collider& toggled = *colliders[static_cast<size_t>(frame * 11) % 120];
        toggled.SetEnabled(!toggled.enabled());
    }
}

// Adds no collider; the caller has to attach one before the object can take part in contacts.
GameObject& Thing(const std::string& name, Vector3 at) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    go.AddComponent<TriggerLog>();
    return go;
}

TEST_F(Incremental, AStillShapeChangedByItsFieldsAloneEntersAndExits) {
    // grow must make the zone reach the ball and shrink must undo it, both by writing collider
    // fields only. Nothing tells the physics world about the change, so it has to notice by
    // itself.
    struct Case {
        const char* name;
        std::function<void(GameObject&zone)> grow, shrink;
    };
    const std::vector<Case> cases = {
        {"box size",
         [](GameObject& z) {
             z.GetComponent<BoxCollider>()->size = {8, 2, 8};
         },
         [](GameObject& z) {
             z.GetComponent<BoxCollider>()->size = {1, 1, 1};
         }},
        {"box centre",
         [](GameObject& z) {
             z.GetComponent<BoxCollider>()->center = {3, 0, 0};
         },
         [](GameObject& z) { z.GetComponent<BoxCollider>()->center = {}; }},
        {"sphere radius", [](GameObject& z) { z.GetComponent<SphereCollider>()->radius = 4; },
         [](GameObject& z) { z.GetComponent<SphereCollider>()->radius = 0.5f; }},
        {"capsule height", [](GameObject& z) { z.GetComponent<CapsuleCollider>()->height = 10; },
         [](GameObject& z) { z.GetComponent<CapsuleCollider>()->height = 1; }},
        {"capsule direction", [](GameObject& z) { z.GetComponent<CapsuleCollider>()->direction = 0; },
         [](GameObject& z) { z.GetComponent<CapsuleCollider>()->direction = 1; }},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        // Cases lie 100 apart in z because earlier objects stay in the scene and would otherwise
        // add events.
        const float z = 100.0f * static_cast<float>(k);
        GameObject& zone = Thing("Z", {0, 0, z});
        if (k < 2) {
            zone.AddComponent<BoxCollider>().size = {1, 1, 1};
        } else if (k == 2) {
            zone.AddComponent<SphereCollider>();
        } else {
            auto& capsule = zone.AddComponent<CapsuleCollider>();
            capsule.radius = 0.4f;
            // Both capsules start short of the ball. Case 3 lies along x with a height of 1 and is
            // lengthened to 10; case 4 stands upright with a height of 9, and turning it along x
            // makes it reach 4.5.
            capsule.height = k == 3 ? 1.0f : 9.0f;
            capsule.direction = k == 3 ? 0 : 1;
        }
        zone.GetComponent<Collider>()->isTrigger = true;
        // The ball spans x from 2.5 to 3.5. A unit box at the origin ends at 0.5, while one of
        // size 8 ends at 4 and overlaps it.
        Thing("B", {3, 0, z}).AddComponent<SphereCollider>().radius = 0.5f;
        EXPECT_EQ(Step(), std::vector<std::string>{});
        c.grow(zone);
        EXPECT_EQ(Step(), (std::vector<std::string>{"Z.Enter(B)", "B.Enter(Z)"}));
        // An overlap that merely continues raises no second enter event.
        EXPECT_EQ(Step(), std::vector<std::string>{});
        c.shrink(zone);
        EXPECT_EQ(Step(), (std::vector<std::string>{"Z.Exit(B)", "B.Exit(Z)"}));
    }
}

TEST_F(Incremental, AStillPairStopsWhenABodyJoinsThemAndResumesWhenItGoes) {
    GameObject& holder = GameObject::Create("holder");
    GameObject& zone = Thing("Z", {0, 0, 0});
    zone.AddComponent<BoxCollider>().isTrigger = true;
    GameObject& ball = Thing("B", {0.3f, 0, 0});
    ball.AddComponent<SphereCollider>();
    zone.transform().SetParent(&holder.transform());
    ball.transform().SetParent(&holder.transform());
    EXPECT_EQ(Step(), (std::vector<std::string>{"Z.Enter(B)", "B.Enter(Z)"}));
    // The body on the common parent takes in both colliders, and colliders of one body do not form
    // a contact, so the pair exits although nothing moved.
    Rigidbody& body = holder.AddComponent<Rigidbody>();
    EXPECT_EQ(Step(), (std::vector<std::string>{"Z.Exit(B)", "B.Exit(Z)"}));
    EXPECT_EQ(engine.physics().contactCount(), 0);
    // Removed at once, so the next Step already sees two separate colliders and the pair enters
    // again.
    DestroyImmediate(body);
    EXPECT_EQ(Step(), (std::vector<std::string>{"Z.Enter(B)", "B.Enter(Z)"}));
}

}  // namespace
