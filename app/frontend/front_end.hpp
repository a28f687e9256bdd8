#pragma once

#include "app/runner/options.hpp"
#include "app/runner/stop_signal.hpp"

namespace app::frontend {

class Window;

// Plays the game in the window: wall-clock frames (dt at most kMaxFrameTime), the scene drawn
// from the camera brain, the HUD and the joystick on top, keys passed to engine::Input. Stops
// when the window closes, the game quits, or after --frames / --seconds (wall seconds).
// Returns the same statuses as the headless runner.
class FrontEnd {
public:
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr int kDefaultFrameRate = 60;

    FrontEnd(Options options, const StopSignal& stop) : _options(std::move(options)), _stop(stop) {}
    int Run(Window& window);

private:
    Options _options;
    const StopSignal& _stop;
};

}  // namespace app::frontend
