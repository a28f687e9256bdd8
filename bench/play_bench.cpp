// One frame of play in each level of the build: the bot steering through the joystick and
// the engine stepping the whole game (zones, belts, exhibits, piles, triggers, forced save
// writes), to be read against the 16.67 ms of a 60 Hz frame. Each level starts from a fresh
// save and is played for a while before frames are timed, so belts and piles are busy.
// "Disk" keeps the save in the temporary directory; "Memory" keeps it on /dev/shm, which
// leaves the game logic without the cost of flushing files. The Step rows time the game's own
// frame alone, leaving out the bot's look at the scene (it scans the hierarchy now and then,
// which a player does not cost).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/content/build_settings.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "play/autoplay/autoplay_bot.hpp"
#include "play/registration/register_types.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 600;  // 10 s of play before timing
constexpr int kTimedFrames = 1800;  // 30 s of play timed

std::filesystem::path FreshDataDir(const std::filesystem::path& base, int level) {
    const auto dir = base / ("trowel-play-bench-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_PlayFrame(benchmark::State& state, int buildIndex, std::filesystem::path base, bool stepOnly) {
    const auto dir = FreshDataDir(base, buildIndex);
    engine::Application::SetPersistentDataPath(dir.string());
    {
        engine::Engine engine;
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(buildIndex, engine::LoadSceneMode::Single);
        autoplay::AutoplayBot bot;
        bot.lastLevel = buildIndex;  // stay in this level
        const auto frame = [&] {
            if (!bot.finished() && !bot.stuck()) bot.Tick(kFrame);
            engine.Step(kFrame);
        };
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
        if (!stepOnly) {
            for (auto _ : state) frame();
        } else {
            for (auto _ : state) {
                if (!bot.finished() && !bot.stuck()) bot.Tick(kFrame);
                const auto start = std::chrono::steady_clock::now();
                engine.Step(kFrame);
                state.SetIterationTime(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            }
        }
        state.counters["colliders"] = engine.physics().colliderCount();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    play::RegisterAllTypes();
    engine::BuildSettings build;
    {
        engine::Engine engine;
        build = engine::BuildSettings::Load(engine.GetSubsystem<engine::ContentStore>());
    }
    const std::filesystem::path disk = std::filesystem::temp_directory_path();
    const std::filesystem::path memory = "/dev/shm";
    // Scene 0 is the boot scene; every other scene is a level.
    for (int i = 1; i < static_cast<int>(build.scenes.size()); ++i) {
        const std::string name = std::to_string(i) + "/" + build.scenes[static_cast<size_t>(i)].name;
        for (bool stepOnly : {false, true}) {
            const std::string kind = stepOnly ? "BM_PlayStep" : "BM_PlayFrame";
            for (const auto& [where, base] : {std::pair{"Disk", disk}, std::pair{"Memory", memory}}) {
                if (!std::filesystem::is_directory(base)) continue;
                auto* bench = benchmark::RegisterBenchmark((kind + where + "/" + name).c_str(), BM_PlayFrame,
                                                           i, base, stepOnly);
                bench->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);
                if (stepOnly)
                    bench->UseManualTime();
                else
                    bench->UseRealTime();
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
