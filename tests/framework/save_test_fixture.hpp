/*
 * Points the engine's persistent data path at a scratch directory for the length of a test and
 * resets the engine clock on both sides. The helpers work on the raw files in that directory, so a
 * test can plant content before a store opens it or inspect what a store wrote. Path and clock are
 * shared engine state, which is why TearDown puts both back.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "framework/save/staged_file.hpp"
#include "support/scratch_dir.hpp"

// Gives every test its own empty data directory and a clock at zero.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        // Must be read before the override below, or TearDown would restore the scratch path.
        _previousDataPath = engine::Application::persistentDataPath();
        _dir = ScratchDirForTest("save");
        engine::Application::SetPersistentDataPath(_dir.string());
    }

    void TearDown() override {
        engine::Application::SetPersistentDataPath(_previousDataPath);
        std::error_code ec;
        // The error_code overload does not throw, so a failed cleanup leaves the directory behind
        // without failing the test.
        std::filesystem::remove_all(_dir, ec);
        engine::Time::Reset();
    }

    std::filesystem::path FilePath(const std::string& name = "SaveData") const { return _dir / name; }
    bool Exists(const std::string& name = "SaveData") const {
        return std::filesystem::exists(FilePath(name));
    }

    std::string Read(const std::string& name = "SaveData") const {
        // A missing file reads as an empty string, the same as an empty one; Exists tells them
        // apart.
        std::ifstream in(FilePath(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void Write(const std::string& text, const std::string& name = "SaveData") const {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before a store opens it.
        std::ofstream(FilePath(name), std::ios::binary | std::ios::trunc) << text;
    }

    nlohmann::ordered_json ReadJson(const std::string& name = "SaveData") const {
        return nlohmann::ordered_json::parse(Read(name));
    }

    // The member's string as it lies in the file.
    std::string Member(const std::string& key, const std::string& name = "SaveData") const {
        return ReadJson(name).at(key).get<std::string>();
    }

    // Temporary files of unfinished writes in the data directory.
    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_dir))
            if (Quorvanta::Lite::Utils::StagedFile::IsTemporaryName(entry.path().filename().string()))
                names.push_back(entry.path().filename().string());
        return names;
    }

    static void Advance(float seconds) { engine::Time::BeginFrame(seconds); }

    std::filesystem::path _dir;

private:
    std::string _previousDataPath;
};
