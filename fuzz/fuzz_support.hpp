#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// Shared by the fuzz targets: a scratch directory on a memory file system when there is one
// (so that the store's flushes cost nothing), and whole-file writes.
namespace fuzz {

inline std::filesystem::path ScratchDir(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                              ? fs::path("/dev/shm")
                              : fs::temp_directory_path();
    const fs::path dir = base / ("trowel-fuzz-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    // libFuzzer ends a timed run with exit(), so the scratch directories go with it.
    static std::vector<fs::path> made;
    if (made.empty())
        std::atexit([] {
            std::error_code ignored;
            for (const auto& path : made) fs::remove_all(path, ignored);
        });
    made.push_back(dir);
    return dir;
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A broken invariant is a finding: stop so that libFuzzer keeps the input.
inline void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace fuzz
