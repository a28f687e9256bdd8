#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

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
    bool mute = false;     // the window plays no sound
    bool verbose = false;  // the window's console shows every log line, not only problems
    bool watch = false;    // with autoplay: the bot plays in the window, at the wall clock's pace
};

// Parses argv; a bad option is a std::invalid_argument naming it.
Options ParseOptions(int argc, const char* const* argv);
const char* UsageText();

}  // namespace app
