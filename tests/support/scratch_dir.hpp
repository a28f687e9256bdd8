#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A fresh directory for the running test, named after the process and the test so that
// parallel runs never share one. It sits directly in the temporary folder: ctest starts a
// process per test, and a per-process parent would be left behind empty by each of them.
inline std::filesystem::path ScratchDirForTest(const std::string& kind) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("trowel-" + kind + "-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}
