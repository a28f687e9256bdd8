/*
 * Gives one test an empty data directory of its own by swapping the engine's persistent path for
 * the object's lifetime.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/application.hpp"

// Points the persistent data directory at a fresh directory for one test and puts it back.
class ScratchDataDir {
public:
    // Must be built while a test runs, since current_test_info() is null otherwise. The process id
    // keeps parallel test processes apart.
    explicit ScratchDataDir(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() /
               (prefix + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          _previous(engine::Application::persistentDataPath()) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        engine::Application::SetPersistentDataPath(path.string());
    }
    ~ScratchDataDir() {
        engine::Application::SetPersistentDataPath(_previous);
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    const std::filesystem::path path;

private:
    std::string _previous;
};
