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
#include "tools/autoplay/autoplay_bot.hpp"

#include <cstdlib>
#include <filesystem>
#include <memory>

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

// A fresh save directory for a bot run that was given none, so it starts a new game.
std::string MakeScratchDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trowel-autoplay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data directory");
    return pattern;
}

void PrintSummary(const autoplay::AutoplayBot& bot, double wall) {
    double game = 0;
    std::fprintf(stdout, "Autoplay summary\n  level  cells  pieces  upgrades  gates  game s\n");
    for (const auto& level : bot.completedLevels()) {
        game += level.gameSeconds;
        std::fprintf(stdout, "  %5d  %5d  %6d  %8d  %5d  %6.1f\n", level.level, level.cellsDug,
                     level.piecesShown, level.upgradesBought, level.unlockablesBought, level.gameSeconds);
    }
    std::fprintf(stdout, "  game time %.1f s, wall time %.3f s, %.0fx real time, save directory %s\n", game,
                 wall, wall > 0 ? game / wall : 0.0, engine::Application::persistentDataPath().c_str());
}

int HeadlessRunner::Run() {
    engine::Log::SetConsoleEnabled(false);
    // A bot run shows its progress lines and problems; the whole log goes to a file beside
    // the save, since the game logs every action.
    const bool quiet = _options.autoplay;
    const int sink = engine::Log::AddSink([quiet](const engine::LogLine& line) {
        if (quiet && line.level == engine::LogLevel::Info && line.text.rfind("Autoplay", 0) != 0 &&
            line.text.rfind("QUORVANTA LITE: Save data valid", 0) != 0)
            return;
        std::fprintf(stdout, "%s%s\n", LevelPrefix(line.level), line.text.c_str());
        std::fflush(stdout);
    });

    long long frameLimit = -1;
    if (_options.frames) frameLimit = *_options.frames;
    const double fallback = _options.autoplay ? kAutoplaySeconds : kDefaultSeconds;
    const double seconds = _options.seconds ? *_options.seconds : (_options.frames ? -1.0 : fallback);
    if (_options.autoplay && !_options.dataDir)
        engine::Application::SetPersistentDataPath(MakeScratchDataDir());
    if (_options.autoplay) {
        std::filesystem::create_directories(engine::Application::persistentDataPath());
        engine::Log::SetLogFile(
            (std::filesystem::path(engine::Application::persistentDataPath()) / "autoplay.log").string());
    }
    std::unique_ptr<autoplay::AutoplayBot> bot;
    if (_options.autoplay) {
        bot = std::make_unique<autoplay::AutoplayBot>();
        bot->trace = std::getenv("TROWEL_AUTOPLAY_TRACE") != nullptr;
        autoplay::ParsePurchasePolicy(_options.autoplayBuys, bot->purchases);
    }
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
        int reportedLevels = 0;
        while (frames < frameLimit && !engine::Application::isQuitRequested()) {
            if (bot) {
                bot->Tick(kFrameTime);
                for (; reportedLevels < static_cast<int>(bot->completedLevels().size()); ++reportedLevels) {
                    const auto& level = bot->completedLevels()[static_cast<size_t>(reportedLevels)];
                    std::fprintf(
                        stdout,
                        "Level %d complete: %d cells dug, %d pieces shown, %d upgrades, %.1f game s\n",
                        level.level, level.cellsDug, level.piecesShown, level.upgradesBought,
                        level.gameSeconds);
                }
                if (bot->finished()) break;
                if (bot->stuck()) {
                    std::fprintf(stdout, "Autoplay stuck: %s\n", bot->stuckReason().c_str());
                    status = kExitFailure;
                    break;
                }
            }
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
    if (bot) {
        PrintSummary(*bot, wall);
        engine::Log::SetLogFile("");
    }
    std::fflush(stdout);
    engine::Log::RemoveSink(sink);
    return status;
}

}  // namespace app
