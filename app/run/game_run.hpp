#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "app/run/frame_source.hpp"
#include "app/run/options.hpp"
#include "engine/core/frame_stats.hpp"
#include "app/run/stop_signal.hpp"
#include "framework/save/data_directory_lock.hpp"

namespace autoplay {
class AutoplayBot;
}

namespace app {

// One run of the game, shared by both front ends: applies the command line (save and
// content folders, seed), registers the content types, takes the data directory for itself
// before anything in it is read (one game per directory), owns the engine, loads the first
// scene, lets the bot play when asked, stops after the frame on SIGTERM or SIGINT, maps
// failures (failed saves included) to an exit status and prints the summary. The frame
// source decides how long a frame is and what happens around it.
class GameRun {
public:
    explicit GameRun(Options options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    const Options& options() const { return _options; }
    // "trowel <version> (build <number>)", the build number read from the content.
    std::string VersionText() const;
    int Run(FrameSource& source);

    // Ends the run before its next frame, with the usual summary. Only sets a lock-free
    // flag, so a signal handler may call it.
    void RequestStop() { _stopRequested = true; }

private:
    // The data directory chosen and locked; an exit status when the run cannot go on.
    std::optional<int> TakeDataDirectory();
    bool FindContent() const;
    void StartBot();
    // Prints the levels the bot finished since the last call; false once the run should end.
    bool WatchBot(int& status);
    void PrintBotSummary(double wall) const;

    Options _options;
    std::unique_ptr<autoplay::AutoplayBot> _bot;
    int _reportedLevels = 0;
    engine::FrameStats _frameStats;  // wall time of each Engine::Step
    std::atomic<bool> _stopRequested = false;
    StopSignal _stopSignal;
    std::optional<Quorvanta::Lite::Utils::DataDirectoryLock> _dataDirectoryLock;
};

}  // namespace app
