/*
 * Plays one child process per seed, one after another, and judges the batch by exit status and by
 * how far peak memory differs between runs. RunSoak gives each seed its own data directory and
 * output file, and SummaryLine picks the table text out of that output once the wait is over.
 * Failures are collected without stopping the loop and decide the return value.
 */
#include "tools/endurance/soak_run.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/endurance/child_process.hpp"

namespace endurance {
namespace {

constexpr auto kRunLimit = std::chrono::minutes(20);

// The bot's summary line with game and wall time, or an empty text.
std::string SummaryLine(const std::filesystem::path& output) {
    std::ifstream in(output);
    std::string line, summary;
    // The last matching line wins.
    while (std::getline(in, line))
        if (line.find("game time") != std::string::npos) summary = line;
    const auto start = summary.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    // Without the suffix, find returns npos and the count stays huge, so substr takes the rest of
    // the line.
    return summary.substr(start, summary.find(", save directory") - start);
}

}  // namespace

int RunSoak(const SoakRunOptions& options) {
    // Deletes everything under workDir, so it must never point at a directory holding anything
    // else.
    std::filesystem::remove_all(options.workDir);
    std::filesystem::create_directories(options.workDir);
    std::vector<std::string> failures;
    long smallest = 0, largest = 0;
    std::printf("Soak: %d seeds from %d, one process each\n", options.seeds, options.firstSeed);
    std::printf("  seed  result       peak KB  summary\n");
    for (int seed = options.firstSeed; seed < options.firstSeed + options.seeds; ++seed) {
        const auto dataDir = options.workDir / ("seed-" + std::to_string(seed));
        const auto output = options.workDir / ("seed-" + std::to_string(seed) + ".txt");
        ChildProcess child(
            {options.trowel.string(), "--headless", "--autoplay", "--data-dir", dataDir.string(), "--content",
             options.content.string(), "--seed", std::to_string(seed)},
            output);
        const ExitStatus status = child.WaitAtMost(kRunLimit);
        std::printf("  %4d  %-11s %8ld  %s\n", seed,
                    status.Succeeded() ? "finished" : status.Describe().c_str(), status.peakKilobytes,
                    SummaryLine(output).c_str());
        // Shows each row before the next long run starts, even when stdout is a pipe.
        std::fflush(stdout);
        if (!status.Succeeded())
            failures.push_back("seed " + std::to_string(seed) + ": " + status.Describe() + "; see " +
                               output.string() + "; replay: " + options.trowel.string() +
                               " --headless --autoplay --content " + options.content.string() + " --seed " +
                               std::to_string(seed));
        // Zero means no peak recorded yet; a plain min would stay at 0. Failed runs count here
        // too.
        smallest = smallest == 0 ? status.peakKilobytes : std::min(smallest, status.peakKilobytes);
        largest = std::max(largest, status.peakKilobytes);
    }
    // Peaks of 100,000 and 130,000 KB give 0.3, above the default limit of 0.25.
    const double growth =
        smallest > 0 ? static_cast<double>(largest) / static_cast<double>(smallest) - 1.0 : 0.0;
    std::printf("  peak memory %ld–%ld KB (%.1f %% apart)\n", smallest, largest, growth * 100.0);
    if (growth > options.allowedMemoryGrowth)
        failures.push_back("peak memory is not flat: " + std::to_string(smallest) + " KB to " +
                           std::to_string(largest) + " KB");
    for (const auto& failure : failures) std::printf("  FAILED: %s\n", failure.c_str());
    return failures.empty() ? 0 : 1;
}

}  // namespace endurance
