/*
 * Carries one game run from its checks to its exit status, whatever supplies the frames. Run calls
 * Start, then Frame until it returns false, then Finish. Start finds the content, claims the data
 * directory and loads the first scene; each frame takes its length from the source and steps the
 * engine by it. Exceptions in these stages pass through Guarded, which records a status and
 * destroys the engine, and a missing engine is what ends the loop. The optional bot plays along,
 * and its outcome feeds the same status.
 */
#include "app/run/game_run.hpp"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "app/run/exit_status.hpp"
#include "engine/content/content_error.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "framework/boot/build_number_container.hpp"
#include "framework/save/save_warning.hpp"
#include "play/autoplay/autoplay_bot.hpp"
#include "play/registration/register_types.hpp"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// A fresh save directory for a bot run that was given none, so it starts a new game.
std::string MakeScratchDataDir() {
    // mkdtemp replaces the six X's in place with a unique name and creates the directory, so the
    // string afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "trowel-autoplay-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary data directory");
    return pattern;
}

}  // namespace

// Directories given on the command line take effect here, before types are registered. When no
// data directory was given, the choice waits for TakeDataDirectory.
GameRun::GameRun(Options options) : _options(std::move(options)) {
    if (_options.dataDir) engine::Application::SetPersistentDataPath(*_options.dataDir);
    if (_options.contentDir) engine::Application::SetContentDirectory(*_options.contentDir);
    // Always seeded, so that the seed in the summary replays any run.
    engine::Random::InitState(_options.seed.value_or(engine::Random::kDefaultSeed));
    play::RegisterAllTypes();
}

GameRun::~GameRun() = default;

// Settles on a directory and locks it; a value returned is the exit status of a refusal. The order
// is the given directory, then a scratch one for a bot, then the user's default.
std::optional<int> GameRun::TakeDataDirectory() {
    try {
        // A bot run that was given no directory starts a new game in a fresh one.
        if (!_options.dataDir && _options.autoplay) _options.dataDir = MakeScratchDataDir();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trowel: %s\n", e.what());
        return kExitFailure;
    }
    if (!_options.dataDir)
        _options.dataDir =
            engine::Application::DefaultPersistentDataPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (!_options.dataDir) {
        // Rather than one directory under /tmp that every user would share.
        std::fputs(
            "trowel: no usable home directory for the save data (HOME and XDG_DATA_HOME are unset, "
            "empty or relative); give one with --data-dir DIR\n",
            stderr);
        return kExitUsage;
    }
    engine::Application::SetPersistentDataPath(*_options.dataDir);
    try {
        // The lock is kept in a member, so the directory stays claimed after this method returns.
        _dataDirectoryLock.emplace(*_options.dataDir);
    } catch (const Quorvanta::Lite::Utils::DataDirectoryBusy& e) {
        std::fprintf(stderr, "trowel: %s; close it or give another --data-dir\n", e.what());
        return kExitDataDirBusy;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trowel: %s\n", e.what());
        return kExitFailure;
    }
    return std::nullopt;
}

std::string GameRun::VersionText() const {
    // Keeps log lines out of the version output. It is not switched back on here.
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

// Must follow TakeDataDirectory: the log goes into the directory chosen there, which may not exist
// yet.
void GameRun::StartBot() {
    // The game logs every action; the whole log goes to a file beside the save.
    std::filesystem::create_directories(engine::Application::persistentDataPath());
    engine::Log::SetLogFile(
        (std::filesystem::path(engine::Application::persistentDataPath()) / "autoplay.log").string());
    _bot = std::make_unique<autoplay::AutoplayBot>();
    _bot->trace = std::getenv("TROWEL_AUTOPLAY_TRACE") != nullptr;
    autoplay::ParsePurchasePolicy(_options.autoplayBuys, _bot->purchases);
}

// Prints levels completed since the last call, then tells whether to go on. A finished bot ends
// the run with the status untouched; a stuck one sets it to failure.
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
    std::fprintf(stdout, "Autoplay summary\n  level  cells  pieces  upgrades  gates  game s\n");
    for (const auto& level : _bot->completedLevels()) {
        game += level.gameSeconds;
        std::fprintf(stdout, "  %5d  %5d  %6d  %8d  %5d  %6.1f\n", level.level, level.cellsDug,
                     level.piecesShown, level.upgradesBought, level.unlockablesBought, level.gameSeconds);
    }
    // The speed is game time over wall time: 600 s played in 12 s prints 50x. A wall time of zero
    // prints 0x instead of dividing.
    std::fprintf(stdout, "  game time %.1f s, wall time %.3f s, %.0fx real time, save directory %s\n", game,
                 wall, wall > 0 ? game / wall : 0.0, engine::Application::persistentDataPath().c_str());
    _frameStats.Print(stdout);
}

int GameRun::Run(FrameSource& source) {
    // A refusal returns before anything was played, so Finish and its figures are skipped.
    if (const std::optional<int> refused = Start(source)) return *refused;
    while (Frame()) {
    }
    return Finish();
}

std::optional<int> GameRun::Start(FrameSource& source) {
    if (!FindContent()) return kExitBadContent;
    if (const std::optional<int> refused = TakeDataDirectory()) return *refused;
    if (_options.autoplay) StartBot();
    _source = &source;
    _wallStart = Clock::now();
    _figures = {};
    _status = kExitOk;
    engine::Application::ResetQuit();
    // A failure in here does not make Start refuse. The engine is gone by then, so the first Frame
    // returns false and Finish returns the recorded status.
    Guarded([&] {
        _engine = std::make_unique<engine::Engine>();
        _engine->GetSubsystem<engine::SceneManagerSystem>().LoadNow(_options.scene,
                                                                    engine::LoadSceneMode::Single);
        source.Begin(*_engine);
        _keys.emplace(_options.presses);
        _shot.emplace(_options.shot);
    });
    return std::nullopt;
}

// Destroying the engine on failure keeps later frames from stepping a game left halfway through a
// change.
void GameRun::Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const engine::ContentError& e) {
        std::fprintf(stderr, "trowel: bad content: %s\n", e.what());
        _status = kExitBadContent;
        _engine.reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trowel: %s\n", e.what());
        _status = kExitFailure;
        _engine.reset();
    }
}

bool GameRun::Frame() {
    if (!_engine) return false;
    // Stop requests are looked at between frames only, so a frame that has begun is completed.
    if (_stopRequested || _stopSignal.requested() || engine::Application::isQuitRequested()) return false;
    // Stays false when StepFrame throws, which ends the loop.
    bool more = false;
    Guarded([&] { more = StepFrame(); });
    return more;
}

// The order matters: the bot and the scripted keys act before the engine steps, so their input
// counts in this frame; the camera shot and the recorder see the result.
bool GameRun::StepFrame() {
    const std::optional<float> dt = _source->NextFrame();
    if (!dt) return false;
    if (_bot) {
        _bot->Tick(*dt);
        // The frame in which the bot finishes or gets stuck is neither stepped nor counted.
        if (!WatchBot(_status)) return false;
    }
    // The count is raised only further down, so the first frame is number 0 here.
    _keys->Apply(_figures.frames);
    {
        // The block ends the timing object's life right after the step, which leaves drawing and
        // pacing out of the measurement.
        auto timing = _frameStats.Time();
        _engine->Step(*dt);
    }
    _shot->Apply();
    _recorder.Frame(*dt);
    _figures.gameSeconds += *dt;
    ++_figures.frames;
    _source->EndFrame();
    return true;
}

// The end of a run that got going: a bot that never played, save writes that failed.
void GameRun::ReportTheEnd() {
    // Only a run that otherwise went well is judged here, so an earlier failure keeps its status,
    // and a run stopped by a signal is not blamed on the bot.
    if (_bot && _status == kExitOk && !_bot->finished() && !_bot->reachedLevel() &&
        !_stopSignal.requested()) {
        std::fprintf(stdout, "Autoplay never reached a level\n");
        _status = kExitFailure;
    }
    // Every frame lands its writes at its end, so the count is complete here.
    const auto& saves = _engine->GetSubsystem<Quorvanta::Lite::Utils::SaveWarning>();
    if (saves.failedWrites() > 0) {
        std::fprintf(stderr,
                     "trowel: %d save write(s) failed; progress since the last good one is lost: %s\n",
                     saves.failedWrites(), saves.lastFailure().c_str());
        // Lost saves fail a bot run, whereas a player's run gets the message alone.
        if (_bot) _status = kExitFailure;
    }
    _engine.reset();
}

int GameRun::Finish() {
    // Skipped when an error has already destroyed the engine, since the report reads one of its
    // subsystems.
    if (_engine) Guarded([&] { ReportTheEnd(); });
    // Taken after the engine is torn down, so the wall time includes that too.
    _figures.wallSeconds = std::chrono::duration<double>(Clock::now() - _wallStart).count();
    if (_stopSignal.requested())
        std::fprintf(stdout, "Stopped by signal %d after the frame\n", _stopSignal.signal());
    if (_source) _source->PrintFigures(_figures);
    if (_bot) {
        PrintBotSummary(_figures.wallSeconds);
        engine::Log::SetLogFile("");
    }
    std::fflush(stdout);
    // The source belongs to the caller and may be gone once Run returns, so no pointer to it is
    // kept.
    _source = nullptr;
    return _status;
}

}  // namespace app
