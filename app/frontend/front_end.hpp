#pragma once

namespace app {
class GameRun;
}

namespace app::frontend {

class Window;
class SettingsFile;
struct Settings;

// Plays the run in the window: wall-clock frames (dt at most kMaxFrameTime), the scene drawn
// from the camera brain, the HUD and the joystick on top, keys passed to engine::Input. Stops
// when the window closes, the game quits, or after --frames / --seconds (wall seconds).
class FrontEnd {
public:
    static constexpr float kMaxFrameTime = 0.1f;
    static constexpr int kDefaultFrameRate = 60;

    // Escape opens the settings panel, F11 toggles fullscreen; changed settings are kept in
    // `file` (when there is one) as they change and, with the window's place, at the end.
    static int Run(GameRun& run, Window& window, Settings& settings, const SettingsFile* file);
};

}  // namespace app::frontend
