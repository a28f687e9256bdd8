/*
 * Turns the command line into an Options value and throws std::invalid_argument at the first
 * argument it can't accept. ParseOptions walks argv once from left to right. Whole numbers go
 * through ParseInteger, which wants the entire text to be a number within its range; key lists and
 * window sizes are first cut into pieces, whose numbers meet the same test. A default that depends
 * on two options waits until the loop is over, so their order on the command line doesn't matter.
 */
#include "app/run/options.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace app {
namespace {

// Both ends of the range are allowed. stoll stops at the first character it can't use, so the
// count it used is compared with the length: "12x" uses 2 of 3 characters and is refused.
long long ParseInteger(std::string_view option, const std::string& text, long long min, long long max) {
    size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        // stoll throws for text without a number and for one too large for long long. A count of 0
        // sends both to the same message as a value out of range; empty text would match that
        // count, hence its own test below.
        used = 0;
    }
    if (used != text.size() || text.empty() || value < min || value > max)
        throw std::invalid_argument(std::string(option) + " needs a whole number from " +
                                    std::to_string(min) + " to " + std::to_string(max) + ", not \"" + text +
                                    "\"");
    return value;
}

// Apart from F1, this has to accept the same names as KeyScript::KeyFor, because KeyScript drops a
// name it can't map without a word. "F1" must be in upper case, while letters pass in either. The
// cast keeps isalnum defined for bytes above 127.
bool KnownKey(const std::string& key) {
    if (key == "F1") return true;
    return key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]));
}

// "L@10,P@30": keys and the frames before which they are tapped.
std::vector<KeyPress> ParsePresses(const std::string& text) {
    std::vector<KeyPress> presses;
    size_t start = 0;
    // The bound includes the end of the text, so an empty list or a trailing comma still yields
    // one empty item, which is refused below instead of being ignored.
    while (start <= text.size()) {
        // Without another comma find gives npos, and min turns that into the end of the text. In
        // "L@10,P@30" the first item ends at 4 and the second at 9; start then becomes 10, past
        // the size, and the loop ends.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string item = text.substr(start, comma - start);
        const size_t at = item.find('@');
        const std::string key = item.substr(0, at);
        // Without an '@' the key is the whole item, so a plain "L" would pass as a known key if
        // npos weren't tested too.
        if (at == std::string::npos || !KnownKey(key))
            throw std::invalid_argument(
                "--press needs KEY@FRAME items (KEY a letter, a digit or F1), not \"" + item + "\"");
        // An item such as "L@" leaves an empty number, which ParseInteger refuses.
        presses.push_back({key, ParseInteger("--press", item.substr(at + 1), 0, 2147483647ll)});
        start = comma + 1;
    }
    return presses;
}

// "390x844": width and height of the window.
void ParseWindowSize(const std::string& text, Options& options) {
    // Only the first 'x' splits the text. In "390x844x2" the height part is "844x2", which
    // ParseInteger refuses because it isn't a number to its end.
    const size_t x = text.find('x');
    if (x == std::string::npos)
        throw std::invalid_argument("--window-size needs WIDTHxHEIGHT, not \"" + text + "\"");
    options.windowWidth =
        static_cast<int>(ParseInteger("--window-size", text.substr(0, x), kMinWindowSide, kMaxWindowSide));
    options.windowHeight =
        static_cast<int>(ParseInteger("--window-size", text.substr(x + 1), kMinWindowSide, kMaxWindowSide));
}

}  // namespace

// One string literal with static storage, so the caller has nothing to free. Its limits and
// defaults are typed out by hand: a change to kMaxSpeed, kScreenshotFrames, the window sides or
// Options::kMaxSeconds has to be repeated here.
const char* UsageText() {
    return "Usage: trowel [options]\n"
           "  --headless        run without a window on a simulated 60 Hz clock (also without a display)\n"
           "  --data-dir DIR    save data directory (default: $XDG_DATA_HOME/trowel or "
           "~/.local/share/trowel)\n"
           "  --content DIR     content folder (default: $TROWEL_CONTENT_DIR, else the content installed\n"
           "                    beside the program, else the source tree's content/)\n"
           "  --seed N          seed of the game's random source (1 when absent); the run's summary names "
           "it\n"
           "  --frames N        run N frames, then exit\n"
           "  --seconds S       run S seconds (simulated headless, wall clock in a window), then exit;\n"
           "                    S from 0 to 1000000\n"
           "                    (headless, without either: until the game quits, at most 60 seconds;\n"
           "                    in a window: until it closes or the game quits)\n"
           "  --scene N         open the scene with build index N first (default 0)\n"
           "  --autoplay        let the bot play through the joystick (in the window when there is a\n"
           "                    display, else headless; a fresh temporary\n"
           "                    data directory unless --data-dir is given); exits 0 when the last\n"
           "                    level is complete, 1 when the bot gets stuck, never reaches a level\n"
           "                    or a save write failed\n"
           "  --autoplay-buys P what the bot buys: all (upgrades and gates, the default), gates (only\n"
           "                    what a gate in its way requires) or nothing (it stops at the first gate)\n"
           "  --screenshot FILE draw the frames in the window (--frames N, default 120, each a fixed\n"
           "                    1/60 s) and write the last one to FILE as PNG\n"
           "  --shot CAMERA     play the scene's camera shot CAMERA (a virtual camera, such as\n"
           "                    MoneyTutorialCam) from the start, held for the whole run\n"
           "  --speed K         in the window, run K simulated frames per drawn frame (1 to 1000), so\n"
           "                    --autoplay --speed 20 shows a whole game in a few minutes\n"
           "  --press KEY@N,... tap KEY before frame N: a letter, a digit, or F1 (the debug panel)\n"
           "  --window-size WxH open the window W by H for this run (320 to 16384 each; the settings\n"
           "                    keep their size), e.g. 390x844 for a phone held upright\n"
           "  --gles            in a window: draw with OpenGL ES 3.0, as a browser's WebGL2 does\n"
           "  --mute            in a window: play no sound (N switches it on and off while playing)\n"
           "  --verbose         in a window: print every log line, not only warnings and errors\n"
           "  --version         print the version and build number\n"
           "  --help            show this text\n"
           "Exit status: 0 done, 1 failure, 2 bad content, 64 usage (also: no usable home without\n"
           "  --data-dir), 75 another game is using the data directory. SIGTERM and SIGINT end the\n"
           "  game after the current frame, once its save writes have landed, with status 0.\n";
}

// Starts at 1 because argv[0] is the program's name. A repeated option overwrites its earlier
// value, except --press, whose lists add up. --help and --version only set a flag, so a bad
// argument after them still throws.
Options ParseOptions(int argc, const char* const* argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like, even one that begins with dashes, and
        // moves i past it so that the loop doesn't read it as an option. Each branch may therefore
        // call this once at most. arg keeps naming the option, as it was set before i moved.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(std::string(arg) + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--autoplay-buys") {
            options.autoplayBuys = value();
            if (options.autoplayBuys != "all" && options.autoplayBuys != "gates" &&
                options.autoplayBuys != "nothing")
                throw std::invalid_argument("--autoplay-buys needs all, gates or nothing, not \"" +
                                            options.autoplayBuys + "\"");
        } else if (arg == "--data-dir") {
            options.dataDir = value();
            // An empty path would put the save files at the root of the file system.
            if (options.dataDir->empty())
                throw std::invalid_argument("--data-dir needs a directory, not \"\"");
        } else if (arg == "--content") {
            options.contentDir = value();
        } else if (arg == "--seed") {
            // The upper limit is the largest uint32_t, so the cast loses nothing.
            options.seed = static_cast<uint32_t>(ParseInteger(arg, value(), 0, 4294967295ll));
        } else if (arg == "--frames") {
            // --frames 0 is not the same as leaving it out: the optional is then set, and a
            // screenshot run doesn't fall back to its default count.
            options.frames = static_cast<int>(ParseInteger(arg, value(), 0, 2147483647ll));
        } else if (arg == "--seconds") {
            const std::string text = value();
            size_t used = 0;
            // Starts below the valid range so that empty text is refused: stod throws, the count
            // of 0 equals the empty length, and only the test for a negative number catches it.
            double seconds = -1;
            try {
                seconds = std::stod(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // inf, nan and huge values would round to a frame count that runs nothing.
            if (used != text.size() || !std::isfinite(seconds) || seconds < 0 ||
                seconds > Options::kMaxSeconds)
                throw std::invalid_argument("--seconds needs a number of seconds from 0 to " +
                                            std::to_string(static_cast<long long>(Options::kMaxSeconds)) +
                                            ", not \"" + text + "\"");
            options.seconds = seconds;
        } else if (arg == "--screenshot") {
            options.screenshot = value();
            if (options.screenshot->empty()) throw std::invalid_argument("--screenshot needs a file name");
        } else if (arg == "--shot") {
            options.shot = value();
            if (options.shot->empty()) throw std::invalid_argument("--shot needs a camera's name");
        } else if (arg == "--speed") {
            options.speed = static_cast<int>(ParseInteger(arg, value(), 1, kMaxSpeed));
        } else if (arg == "--press") {
            // ParsePresses reads the whole list before the first press is added. Later --press
            // options append to the earlier ones, and the order of frames doesn't matter, since
            // KeyScript compares every tap with the current frame.
            for (KeyPress& press : ParsePresses(value())) options.presses.push_back(std::move(press));
        } else if (arg == "--window-size") {
            ParseWindowSize(value(), options);
        } else if (arg == "--gles") {
            options.gles = true;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--scene") {
            options.scene = static_cast<int>(ParseInteger(arg, value(), 0, 100000));
        } else {
            throw std::invalid_argument("unknown option \"" + std::string(arg) + "\"");
        }
    }
    // Done after the loop so that --frames counts whether it comes before or after --screenshot.
    if (options.screenshot && !options.frames) options.frames = kScreenshotFrames;
    return options;
}

}  // namespace app
