/*
 * Drives a run without a window by serving as its frame source. Run installs a log sink, turns the
 * options into a frame limit and hands itself to GameRun, which then asks NextFrame for the length
 * of each frame until it gets none.
 */
#include "app/runner/headless_runner.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/run/game_run.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace app {
namespace {

const char* LevelPrefix(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Warning:
            return "[warning] ";
        case engine::LogLevel::Error:
            return "[error] ";
        default:
            return "";
    }
}

}  // namespace

int HeadlessRunner::Run(GameRun& run) {
    const Options& options = run.options();
    engine::Log::SetConsoleEnabled(false);
    const bool quiet = options.autoplay;
    const int sink = engine::Log::AddSink([quiet](const engine::LogLine& line) {
        // rfind from position 0 tests for a prefix. Warnings and errors pass even in a bot run.
        if (quiet && line.level == engine::LogLevel::Info && line.text.rfind("Autoplay", 0) != 0 &&
            line.text.rfind("QUORVANTA LITE: Save data valid", 0) != 0)
            return;
        std::fprintf(stdout, "%s%s\n", LevelPrefix(line.level), line.text.c_str());
        std::fflush(stdout);
    });

    _frameLimit = options.frames ? *options.frames : -1;
    const double fallback = options.autoplay ? kAutoplaySeconds : kDefaultSeconds;
    // A negative value means no time limit, used when only --frames is given.
    const double seconds = options.seconds ? *options.seconds : (options.frames ? -1.0 : fallback);
    if (seconds >= 0) {
        // Rounded because kFrameTime is a float slightly above 1/60: 60 s gives just under 3600,
        // which truncation would make 3599. With both limits given, the smaller wins.
        const long long bySeconds = std::llround(seconds / kFrameTime);
        _frameLimit = _frameLimit < 0 ? bySeconds : std::min(_frameLimit, bySeconds);
    }
    _frames = 0;

    const int status = run.Run(*this);
    engine::Log::RemoveSink(sink);
    return status;
}

std::optional<float> HeadlessRunner::NextFrame() {
    // A limit of 0 ends the run before its first frame.
    if (_frames >= _frameLimit) return std::nullopt;
    ++_frames;
    return kFrameTime;
}

void HeadlessRunner::PrintFigures(const RunFigures& figures) const {
    const double wall = figures.wallSeconds;
    const double simulated = static_cast<double>(figures.frames) * kFrameTime;
    std::fprintf(stdout,
                 "Run: %lld frames, %.2f simulated s, %.3f wall s, %.0f frames per wall second, seed %u\n",
                 figures.frames, simulated, wall, wall > 0 ? static_cast<double>(figures.frames) / wall : 0.0,
                 engine::Random::seed());
}

}  // namespace app
