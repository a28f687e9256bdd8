#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/run/camera_shot.hpp"
#include "app/run/frame_source.hpp"
#include "app/run/key_script.hpp"
#include "app/run/options.hpp"
#include "app/run/play_recorder.hpp"
#include "app/run/stop_signal.hpp"
#include "engine/core/frame_stats.hpp"
#include "framework/save/data_directory_lock.hpp"

namespace autoplay {
class AutoplayBot;
}

namespace engine {
class Engine;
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
    // Start, every frame, finish: for a host whose own loop is the run's.
    int Run(FrameSource& source);

    // The same run for a host that owns the loop and calls back once per frame (a browser's
    // animation frames). Start gives the exit status when the run cannot begin; otherwise
    // Frame is called until it returns false, then Finish gives the status.
    std::optional<int> Start(FrameSource& source);
    bool Frame();
    int Finish();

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

    // Runs a piece of the run; when it throws, says why and ends the run with the matching
    // status.
    void Guarded(const std::function<void()>& step);
    // The frame Frame guards.
    bool StepFrame();
    void ReportTheEnd();

    Options _options;
    FrameSource* _source = nullptr;
    std::unique_ptr<engine::Engine> _engine;
    std::optional<KeyScript> _keys;
    std::optional<CameraShot> _shot;
    RunFigures _figures;
    int _status = 0;
    std::chrono::steady_clock::time_point _wallStart;
    std::unique_ptr<autoplay::AutoplayBot> _bot;
    int _reportedLevels = 0;
    engine::FrameStats _frameStats;  // wall time of each Engine::Step
    PlayRecorder _recorder;
    std::atomic<bool> _stopRequested = false;
    StopSignal _stopSignal;
    std::optional<Quorvanta::Lite::Utils::DataDirectoryLock> _dataDirectoryLock;
};

}  // namespace app
