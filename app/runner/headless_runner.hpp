#pragma once

#include "app/run/frame_source.hpp"

namespace app {

class GameRun;

// Runs the game on a simulated 60 Hz clock, printing the log to standard output (a bot run
// only its progress lines and problems) and a short report at the end. Stops after
// --frames / --seconds, when the game quits, or after kDefaultSeconds when neither limit is given.
class HeadlessRunner : public FrameSource {
public:
    static constexpr double kDefaultSeconds = 60.0;
    // A bot run stops by itself; this only bounds a bot that neither finishes nor notices it is stuck.
    static constexpr double kAutoplaySeconds = 4.0 * 3600.0;
    static constexpr float kFrameTime = 1.0f / 60.0f;

    int Run(GameRun& run);

    std::optional<float> NextFrame() override;
    void PrintFigures(const RunFigures& figures) const override;

private:
    long long _frameLimit = -1;
    long long _frames = 0;
};

}  // namespace app
