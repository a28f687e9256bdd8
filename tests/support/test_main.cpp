#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

// Every test binary writes into its own scratch data directory and keeps the console quiet;
// tests read logs through a LogCapture.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("trowel-tests-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    engine::Application::SetPersistentDataPath(dir.string());
    engine::Application::SetDeviceUniqueIdentifier("test-device");
    engine::Log::SetConsoleEnabled(false);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return result;
}
