/*
 * Turns the command line into options for one of two tests, crash or soak, runs it and passes its
 * result on as the exit code. Wrong usage and exceptions both end with 2, which keeps them apart
 * from the 1 of a failed crash test.
 */
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tools/endurance/crash_run.hpp"
#include "tools/endurance/soak_run.hpp"

namespace {

void Usage(std::FILE* out) {
    std::fputs(
        "Usage: trowel-endurance crash TROWEL CONTENT WORKDIR [--kills N] [--seed S] [--game-seed G]\n"
        "       trowel-endurance soak  TROWEL CONTENT WORKDIR [--seeds N] [--first-seed S]\n"
        "  crash: kills the autoplaying game with SIGKILL N times among its save writes, restarting it\n"
        "         each time, checks the save after every kill, then lets the game finish.\n"
        "  soak:  plays the whole game once per seed, one process each; checks peak memory stays flat.\n",
        out);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        Usage(stdout);
        return 0;
    }
    // The command and three paths make four arguments and each flag brings a value, so a valid
    // count is even: `--kills 50` gives 6, a bare `--kills` gives 5 and shows the usage.
    if (args.size() < 4 || (args[0] != "crash" && args[0] != "soak") || args.size() % 2 != 0) {
        Usage(stderr);
        return 2;
    }
    try {
        // Looks at flags from index 4, behind the paths; the first match wins. Text that is no
        // number makes stol throw, which ends in the catch below.
        const auto number = [&](const std::string& flag, long fallback) {
            for (std::size_t i = 4; i + 1 < args.size(); i += 2)
                if (args[i] == flag) return std::stol(args[i + 1]);
            return fallback;
        };
        if (args[0] == "crash") {
            // Fields not set here keep the defaults of the struct, which then serve as fallbacks.
            endurance::CrashRunOptions options{args[1], args[2], args[3]};
            options.kills = static_cast<int>(number("--kills", options.kills));
            options.seed = static_cast<unsigned>(number("--seed", options.seed));
            options.gameSeed = static_cast<int>(number("--game-seed", options.gameSeed));
            return endurance::RunCrashTest(options);
        }
        endurance::SoakRunOptions options{args[1], args[2], args[3]};
        options.seeds = static_cast<int>(number("--seeds", options.seeds));
        options.firstSeed = static_cast<int>(number("--first-seed", options.firstSeed));
        return endurance::RunSoak(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trowel-endurance: %s\n", e.what());
        return 2;
    }
}
