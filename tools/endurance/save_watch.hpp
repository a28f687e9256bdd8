#pragma once

#include <chrono>
#include <filesystem>

namespace endurance {

// Counts completed save writes in a data directory: a write is complete when its data file is
// renamed into place.
class SaveWatch {
public:
    explicit SaveWatch(const std::filesystem::path& dataDir);
    SaveWatch(const SaveWatch&) = delete;
    SaveWatch& operator=(const SaveWatch&) = delete;
    ~SaveWatch();

    // Waits up to timeout; returns the number of writes completed meanwhile (0 on timeout).
    int Wait(std::chrono::microseconds timeout);
    void Drain();

private:
    int ReadEvents();

    int _fd = -1;
};

}  // namespace endurance
