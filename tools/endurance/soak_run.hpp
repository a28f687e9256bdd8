#pragma once

#include <filesystem>

namespace endurance {

struct SoakRunOptions {
    std::filesystem::path trowel;
    std::filesystem::path content;
    std::filesystem::path workDir;  // emptied first; one data directory per seed
    int firstSeed = 1;
    int seeds = 20;
    double allowedMemoryGrowth = 0.25;  // largest peak over smallest, minus one
};

// Plays the whole game once per seed, each in its own process from a fresh save. Prints a table;
// returns 0 when every run finished and peak memory stayed flat.
int RunSoak(const SoakRunOptions& options);

}  // namespace endurance
