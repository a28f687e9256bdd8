// Engine::Step over many objects with one updating component each, against the floor: the
// same virtual Update called on the same components from a plain vector.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

using namespace engine;

namespace {

class Counter : public Component {
public:
    void Update() override { ++count; }
    long count = 0;
};

constexpr float kDt = 1.0f / 60;

std::vector<Component*> Populate(int n) {
    std::vector<Component*> components;
    components.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) components.push_back(&GameObject::Create("o").AddComponent<Counter>());
    return components;
}

void BM_EngineStep(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    Populate(n);
    engine.Step(kDt);  // Start runs once and the frame lists settle
    for (auto _ : state) engine.Step(kDt);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_PlainUpdateLoop(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<Component*> components = Populate(n);
    engine.Step(kDt);
    for (auto _ : state) {
        for (Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace

BENCHMARK(BM_EngineStep)->Arg(1000)->Arg(10000);
BENCHMARK(BM_PlainUpdateLoop)->Arg(1000)->Arg(10000);

BENCHMARK_MAIN();
