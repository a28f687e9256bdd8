#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// A key tapped by the command line: pressed before frame `frame` (0 is the first) is stepped,
// released before the next. "F1" is the window's debug panel; the others are engine keys.
struct KeyPress {
    std::string key;
    long long frame = 0;
};

// The command line of `trowel`.
struct Options {
    // A simulated day is ample; beyond some size the frame count would overflow.
    static constexpr double kMaxSeconds = 1'000'000.0;

    bool help = false;
    bool version = false;
    bool headless = false;
    bool autoplay = false;
    std::string autoplayBuys = "all";  // the bot's purchases: all, gates or nothing
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<uint32_t> seed;
    std::optional<int> frames;
    std::optional<double> seconds;
    int scene = 0;
    bool mute = false;                      // the window plays no sound
    bool verbose = false;                   // the window's console shows every log line, not only problems
    std::optional<std::string> screenshot;  // PNG of the last frame drawn in the window
    std::optional<std::string> shot;        // a camera shot held from the start
    int speed = 1;                          // simulated frames per drawn frame in the window
    std::optional<int> windowWidth;         // this run's window size, the settings' size untouched
    std::optional<int> windowHeight;
    bool gles = false;  // the window draws with OpenGL ES 3.0, as a browser's WebGL2 does
    std::vector<KeyPress> presses;
};

// How many frames a screenshot run draws when --frames is not given.
constexpr int kScreenshotFrames = 120;
constexpr int kMaxSpeed = 1000;
constexpr int kMinWindowSide = 320;
constexpr int kMaxWindowSide = 16384;

// Parses argv; a bad option is a std::invalid_argument naming it.
Options ParseOptions(int argc, const char* const* argv);
const char* UsageText();

}  // namespace app
