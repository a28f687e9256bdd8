#pragma once

#include <filesystem>
#include <string>

namespace endurance {

struct CrashRunOptions {
    std::filesystem::path trowel;   // the game binary
    std::filesystem::path content;  // its content folder (for the level catalogue)
    std::filesystem::path workDir;  // emptied first; holds the data directory and the last run's output
    int kills = 200;
    unsigned seed = 1;  // where the kills fall
    int gameSeed = 1;   // the game's and bot's seed, the same for every restart
    int maxWritesBetweenKills = 8;
};

// Plays the game under the autoplay bot, killing it with SIGKILL at seeded moments among its save
// writes and restarting it each time; then lets it finish. Prints a report; returns 0 when the save
// stayed whole, nothing completed was lost and the game finished.
int RunCrashTest(const CrashRunOptions& options);

}  // namespace endurance
