#include "app/run/game_run.hpp"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "app/run/exit_status.hpp"
#include "engine/content/content_error.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "framework/boot/build_number_container.hpp"
#include "play/autoplay/autoplay_bot.hpp"
#include "play/registration/register_types.hpp"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// A fresh save directory for a bot run that was given none, so it starts a new game.
std::string MakeScratchDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "trowel-autoplay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data directory");
    return pattern;
}

}  // namespace

GameRun::GameRun(Options options) : _options(std::move(options)) {
    if (_options.dataDir) engine::Application::SetPersistentDataPath(*_options.dataDir);
    if (_options.contentDir) engine::Application::SetContentDirectory(*_options.contentDir);
    if (_options.seed) engine::Random::InitState(*_options.seed);
    play::RegisterAllTypes();
}

GameRun::~GameRun() = default;

std::string GameRun::VersionText() const {
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    const int build = Quorvanta::Lite::Utils::BuildNumberContainer::Instance().BuildNumber();
    return "trowel " + engine::Application::version() + " (build " + std::to_string(build) + ")";
}

// Content is looked for before anything else happens, so a run without it writes nothing.
bool GameRun::FindContent() const {
    if (engine::Application::findContentDirectory()) return true;
    std::fputs("trowel: no content folder found; looked in:\n", stderr);
    for (const std::string& dir : engine::Application::contentSearchPath())
        std::fprintf(stderr, "  %s\n", dir.c_str());
    return false;
}

void GameRun::StartBot() {
    if (!_options.dataDir) engine::Application::SetPersistentDataPath(MakeScratchDataDir());
    // The game logs every action; the whole log goes to a file beside the save.
    std::filesystem::create_directories(engine::Application::persistentDataPath());
    engine::Log::SetLogFile(
        (std::filesystem::path(engine::Application::persistentDataPath()) / "autoplay.log").string());
    _bot = std::make_unique<autoplay::AutoplayBot>();
    _bot->trace = std::getenv("TROWEL_AUTOPLAY_TRACE") != nullptr;
}

bool GameRun::WatchBot(int& status) {
    for (; _reportedLevels < static_cast<int>(_bot->completedLevels().size()); ++_reportedLevels) {
        const auto& level = _bot->completedLevels()[static_cast<size_t>(_reportedLevels)];
        std::fprintf(stdout, "Level %d complete: %d cells dug, %d pieces shown, %d upgrades, %.1f game s\n",
                     level.level, level.cellsDug, level.piecesShown, level.upgradesBought, level.gameSeconds);
    }
    if (_bot->finished()) return false;
    if (!_bot->stuck()) return true;
    std::fprintf(stdout, "Autoplay stuck: %s\n", _bot->stuckReason().c_str());
    status = kExitFailure;
    return false;
}

void GameRun::PrintBotSummary(double wall) const {
    double game = 0;
    std::fprintf(stdout, "Autoplay summary\n  level  cells  pieces  upgrades  game s\n");
    for (const auto& level : _bot->completedLevels()) {
        game += level.gameSeconds;
        std::fprintf(stdout, "  %5d  %5d  %6d  %8d  %6.1f\n", level.level, level.cellsDug, level.piecesShown,
                     level.upgradesBought, level.gameSeconds);
    }
    std::fprintf(stdout, "  game time %.1f s, wall time %.3f s, %.0fx real time, save directory %s\n", game,
                 wall, wall > 0 ? game / wall : 0.0, engine::Application::persistentDataPath().c_str());
}

int GameRun::Run(FrameSource& source) {
    if (!FindContent()) return kExitBadContent;
    if (_options.autoplay) StartBot();
    const auto wallStart = Clock::now();
    RunFigures figures;
    int status = kExitOk;
    engine::Application::ResetQuit();
    try {
        engine::Engine engine;
        engine.GetSubsystem<engine::SceneManagerSystem>().LoadNow(_options.scene,
                                                                  engine::LoadSceneMode::Single);
        source.Begin(engine);
        while (!_stopRequested && !engine::Application::isQuitRequested()) {
            const std::optional<float> dt = source.NextFrame();
            if (!dt) break;
            if (_bot) {
                _bot->Tick(*dt);
                if (!WatchBot(status)) break;
            }
            engine.Step(*dt);
            figures.gameSeconds += *dt;
            ++figures.frames;
            source.EndFrame();
        }
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "trowel: bad content: %s\n", e.what());
        status = kExitBadContent;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trowel: %s\n", e.what());
        status = kExitFailure;
    }
    figures.wallSeconds = std::chrono::duration<double>(Clock::now() - wallStart).count();
    source.PrintFigures(figures);
    if (_bot) {
        PrintBotSummary(figures.wallSeconds);
        engine::Log::SetLogFile("");
    }
    std::fflush(stdout);
    return status;
}

}  // namespace app
