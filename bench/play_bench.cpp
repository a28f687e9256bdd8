// One frame of play in each level of the build: the bot steering through the joystick and
// the engine stepping the whole game (zones, belts, exhibits, piles, triggers, forced save
// writes), to be read against the 16.67 ms of a 60 Hz frame. Each level starts from a fresh
// save and is played for a while before frames are timed, so belts and piles are busy.
// "Disk" keeps the save in the temporary directory; "Memory" keeps it on /dev/shm, which
// leaves the game logic without the cost of flushing files.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/content/build_settings.hpp"
#include "engine/content/content_store.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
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

void BM_PlayFrame(benchmark::State& state, int buildIndex, std::filesystem::path base) {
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
        for (auto _ : state) frame();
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
        benchmark::RegisterBenchmark(("BM_PlayFrameDisk/" + name).c_str(), BM_PlayFrame, i, disk)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(kTimedFrames)
            ->UseRealTime();
        if (std::filesystem::is_directory(memory))
            benchmark::RegisterBenchmark(("BM_PlayFrameMemory/" + name).c_str(), BM_PlayFrame, i, memory)
                ->Unit(benchmark::kMicrosecond)
                ->Iterations(kTimedFrames)
                ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
