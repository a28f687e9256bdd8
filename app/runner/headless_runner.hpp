#pragma once

#include <functional>
#include <string>

#include "app/runner/options.hpp"
#include "app/runner/stop_signal.hpp"

namespace app {

// Exit statuses of a run.
enum ExitStatus {
    kExitOk = 0,
    kExitFailure = 1,
    kExitBadContent = 2,
    kExitUsage = 64,
    kExitDataDirBusy = 75
};

// Runs the build's scenes on a simulated 60 Hz clock from options.scene, printing the log
// to standard output and a short report at the end. Stops after --frames / --seconds, when
// the game quits, or after kDefaultSeconds when neither limit is given.
class HeadlessRunner {
public:
    static constexpr double kDefaultSeconds = 60.0;
    // A bot run stops by itself; this only bounds a bot that neither finishes nor notices it is stuck.
    static constexpr double kAutoplaySeconds = 4.0 * 3600.0;
    static constexpr float kFrameTime = 1.0f / 60.0f;

    HeadlessRunner(Options options, const StopSignal& stop) : _options(std::move(options)), _stop(stop) {}
    int Run();

private:
    Options _options;
    const StopSignal& _stop;
};

// A fresh data directory under the system's temporary folder.
std::string MakeScratchDataDir();

}  // namespace app
