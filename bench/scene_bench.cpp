// Starting each scene of the build: the scene file read and built, its installers bound, its
// components injected and woken, and the first frame stepped; to be read against the
// 16.67 ms of one frame at 60 Hz. "Cold" starts in a fresh engine (templates and assets
// loaded from disk on first use, as when the game starts); "warm" loads the scene again in
// an engine that has loaded it before (as a level restart does).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/content/build_settings.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "play/registration/register_types.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;

std::filesystem::path DataDir() {
    return std::filesystem::temp_directory_path() / ("trowel-scene-bench-" + std::to_string(::getpid()));
}

void StartScene(engine::Engine& engine, int buildIndex) {
    engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(buildIndex, engine::LoadSceneMode::Single);
    engine.Step(kFrame);
}

void BM_SceneStartCold(benchmark::State& state, int buildIndex) {
    std::optional<engine::Engine> engine;
    for (auto _ : state) {
        engine.emplace();
        StartScene(*engine, buildIndex);
        state.PauseTiming();  // tearing the engine down is not part of a start
        engine.reset();
        state.ResumeTiming();
    }
}

void BM_SceneStartWarm(benchmark::State& state, int buildIndex) {
    engine::Engine engine;
    StartScene(engine, buildIndex);
    for (auto _ : state) StartScene(engine, buildIndex);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    play::RegisterAllTypes();
    std::filesystem::create_directories(DataDir());
    engine::Application::SetPersistentDataPath(DataDir().string());
    // Whatever scenes the build lists today.
    engine::BuildSettings build;
    {
        engine::Engine engine;
        build = engine::BuildSettings::Load(engine.GetSubsystem<engine::ContentStore>());
    }
    for (int i = 0; i < static_cast<int>(build.scenes.size()); ++i) {
        const std::string name = std::to_string(i) + "/" + build.scenes[static_cast<size_t>(i)].name;
        benchmark::RegisterBenchmark(("BM_SceneStartCold/" + name).c_str(), BM_SceneStartCold, i)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(("BM_SceneStartWarm/" + name).c_str(), BM_SceneStartWarm, i)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
    return 0;
}
