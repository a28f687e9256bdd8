#include "app/runner/headless_runner.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/content/content_error.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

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

int HeadlessRunner::Run() {
    engine::Log::SetConsoleEnabled(false);
    const int sink = engine::Log::AddSink([](const engine::LogLine& line) {
        std::fprintf(stdout, "%s%s\n", LevelPrefix(line.level), line.text.c_str());
        std::fflush(stdout);
    });

    long long frameLimit = -1;
    if (_options.frames) frameLimit = *_options.frames;
    const double seconds = _options.seconds ? *_options.seconds : (_options.frames ? -1.0 : kDefaultSeconds);
    if (seconds >= 0) {
        const long long bySeconds = std::llround(seconds / kFrameTime);
        frameLimit = frameLimit < 0 ? bySeconds : std::min(frameLimit, bySeconds);
    }

    const auto wallStart = std::chrono::steady_clock::now();
    long long frames = 0;
    int status = kExitOk;
    engine::Application::ResetQuit();
    try {
        engine::Engine engine;
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(_options.scene,
                                                                  engine::LoadSceneMode::Single);
        while (frames < frameLimit && !engine::Application::isQuitRequested()) {
            engine.Step(kFrameTime);
            ++frames;
        }
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "trowel: bad content: %s\n", e.what());
        status = kExitBadContent;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trowel: %s\n", e.what());
        status = kExitFailure;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulated = static_cast<double>(frames) * kFrameTime;
    std::fprintf(stdout, "Run: %lld frames, %.2f simulated s, %.3f wall s, %.0f frames per wall second\n",
                 frames, simulated, wall, wall > 0 ? static_cast<double>(frames) / wall : 0.0);
    std::fflush(stdout);
    engine::Log::RemoveSink(sink);
    return status;
}

}  // namespace app
