// What the game pays for physics in a frame: N colliders moving, each with one overlap query
// as a character's movement makes, and M still colliders (zones, props, dig cells) hung a few
// levels deep in the hierarchy as a level's are. Each iteration is a whole Engine::Step, so
// the first query of the frame and the trigger detection both run as they do in play. The
// still colliders should cost almost nothing: compare rows with the same N.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/sphere_collider.hpp"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kHalfSize = 100.0f;  // a 200 x 200 m level

// Walks back and forth along x, asking what it overlaps after each step.
class Walker : public Component {
public:
    void Update() override {
        const float step = (Time::frameCount() / 30) % 2 == 0 ? 0.1f : -0.1f;
        transform().SetPosition(transform().position() + Vector3{step, 0, 0});
        benchmark::DoNotOptimize(gameObject().engine().physics().OverlapSphere(transform().position(), 0.5f));
    }
};

// Asks one question per frame and moves nothing.
class Asker : public Component {
public:
    void Update() override {
        x = x > kHalfSize - 10 ? -kHalfSize + 10 : x + 1.7f;
        benchmark::DoNotOptimize(gameObject().engine().physics().OverlapSphere({x, 1, 0}, 3));
    }
    float x = -kHalfSize + 10;
};

Vector3 Anywhere() {
    return {Random::Range(-kHalfSize, kHalfSize), 1, Random::Range(-kHalfSize, kHalfSize)};
}

// A ground slab and `still` colliders in rooms of 25 under one level root, a quarter of them
// trigger zones; `moving` capsule walkers at the root.
void BuildLevel(int moving, int still) {
    Random::InitState(42);
    GameObject& level = GameObject::Create("level");
    GameObject& ground = GameObject::Create("ground");
    ground.transform().SetParent(&level.transform());
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {2 * kHalfSize, 1, 2 * kHalfSize};
    Transform* room = nullptr;
    for (int i = 0; i < still; ++i) {
        if (i % 25 == 0) {
            room = &GameObject::Create("room").transform();
            room->SetParent(&level.transform());
            room->SetPosition({0, 0, 0});
        }
        GameObject& go = GameObject::Create("prop");
        go.transform().SetParent(room);
        go.transform().SetPosition(Anywhere());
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
        }
    }
    for (int i = 0; i < moving; ++i) {
        GameObject& go = GameObject::Create("walker");
        go.transform().SetPosition(Anywhere());
        go.AddComponent<CapsuleCollider>();
        go.AddComponent<Walker>();
    }
}

void BM_PhysicsFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    BuildLevel(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 3; ++i) engine.Step(kDt);
    for (auto _ : state) engine.Step(kDt);
    state.counters["contacts"] = engine.physics().contactCount();
}
BENCHMARK(BM_PhysicsFrame)
    ->ArgNames({"moving", "still"})
    ->Args({10, 0})
    ->Args({10, 250})
    ->Args({10, 1000})
    ->Args({10, 5000})
    ->Args({100, 1000})
    ->Unit(benchmark::kMicrosecond);

// Nothing moves; one query per frame, the first of its frame, then the trigger detection.
void BM_QueryFreshFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    BuildLevel(0, static_cast<int>(state.range(0)));
    GameObject::Create("asker").AddComponent<Asker>();
    for (int i = 0; i < 3; ++i) engine.Step(kDt);
    for (auto _ : state) engine.Step(kDt);
}
BENCHMARK(BM_QueryFreshFrame)->Arg(250)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
