#pragma once

#include <functional>

#include "app/runner/options.hpp"

namespace app {

// Exit statuses of a run.
enum ExitStatus { kExitOk = 0, kExitFailure = 1, kExitBadContent = 2, kExitUsage = 64 };

// Runs the build's scenes on a simulated 60 Hz clock from options.scene, printing the log
// to standard output and a short report at the end. Stops after --frames / --seconds, when
// the game quits, or after kDefaultSeconds when neither limit is given.
class HeadlessRunner {
public:
    static constexpr double kDefaultSeconds = 60.0;
    // A bot run stops by itself; this only bounds a bot that neither finishes nor notices it is stuck.
    static constexpr double kAutoplaySeconds = 4.0 * 3600.0;
    static constexpr float kFrameTime = 1.0f / 60.0f;

    explicit HeadlessRunner(Options options) : _options(std::move(options)) {}
    int Run();

private:
    Options _options;
};

}  // namespace app
