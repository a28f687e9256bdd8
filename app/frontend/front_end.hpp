#pragma once

namespace app {
class GameRun;
}

namespace app::frontend {

class Window;

// Plays the run in the window: wall-clock frames (dt at most kMaxFrameTime), the scene drawn
// from the camera brain, the HUD and the joystick on top, keys passed to engine::Input. Stops
// when the window closes, the game quits, or after --frames / --seconds (wall seconds).
class FrontEnd {
public:
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr int kDefaultFrameRate = 60;

    static int Run(GameRun& run, Window& window);
};

}  // namespace app::frontend
