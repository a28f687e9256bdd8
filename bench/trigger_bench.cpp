/*
 * Times the physics world on a random but repeatable level: trigger detection while a few
 * colliders move, and sphere queries while nothing moves. Level owns the engine and fills it; each
 * benchmark builds its own, runs one detection pass untimed and then times its loop. The argument
 * is the total number of colliders.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/sphere_collider.hpp"

using namespace engine;

namespace {

// A level of 200 x 200 m: a ground slab, zones as box triggers, props as solid boxes and
// spheres, and walkers (capsules) of which a tenth move every frame.
struct Level {
    explicit Level(int colliders) {
        // The fixed seed gives each run with the same count the same layout, so timings can be
        // compared.
        Random::InitState(42);
        GameObject& ground = GameObject::Create("ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().size = {200, 1, 200};
        // Starts at 1 because the ground is the first collider.
        for (int i = 1; i < colliders; ++i) {
            GameObject& go = GameObject::Create("c");
            // The slab spans -1 to 0 in height, so a 2 m tall box centred at 1 stands exactly on
            // it.
            go.transform().SetPosition({Random::Range(-100.0f, 100.0f), 1, Random::Range(-100.0f, 100.0f)});
            switch (i % 4) {
                case 0: {
                    auto& zone = go.AddComponent<BoxCollider>();
                    zone.size = {Random::Range(2.0f, 6.0f), 2, Random::Range(2.0f, 6.0f)};
                    zone.isTrigger = true;
                    break;
                }
                case 1:
                    go.AddComponent<BoxCollider>().size = {Random::Range(0.5f, 3.0f), 2,
                                                           Random::Range(0.5f, 3.0f)};
                    break;
                case 2:
                    go.AddComponent<SphereCollider>().radius = Random::Range(0.2f, 1.0f);
                    break;
                default:
                    go.AddComponent<CapsuleCollider>();
                    // Picks 3, 43, 83 and so on, all within this case: with 1000 colliders, 25 of
                    // the 250 capsules.
                    if (i % 40 == 3) movers.push_back(&go.transform());
            }
        }
    }
    // Even frames step forward and odd ones back, so walkers stay near their places however many
    // iterations run.
    void MoveSome(int frame) {
        const float step = frame % 2 == 0 ? 0.1f : -0.1f;
        for (Transform* t : movers) t->SetPosition(t->position() + Vector3{step, 0, step});
    }

    Engine engine;
    // Borrowed pointers to transforms of objects living in the engine.
    std::vector<Transform*> movers;
};

void BM_DetectTriggers(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    PhysicsWorld& world = level.engine.physics();
    // Keeps the pass that first meets the whole level out of the timing.
    world.DetectTriggers();
    int frame = 0;
    for (auto _ : state) {
        level.MoveSome(frame++);
        world.DetectTriggers();
    }
    state.counters["contacts"] = world.contactCount();
    state.counters["movers"] = static_cast<double>(level.movers.size());
}
BENCHMARK(BM_DetectTriggers)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    PhysicsWorld& world = level.engine.physics();
    world.DetectTriggers();
    float x = -90;
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.OverlapSphere({x, 1, 0}, 3));
        // Sweeps the query along x in about 107 positions, from -90 to just past 90, then starts
        // over.
        x = x > 90 ? -90 : x + 1.7f;
    }
}
BENCHMARK(BM_OverlapSphere)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
