#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/log.hpp"
#include "framework/save/save_system_json.hpp"
#include "tests/framework/save_test_fixture.hpp"

using namespace Quorvanta::Lite::Utils;

namespace {

// Saves the game itself wrote: one by the native build, one in the browser (from IndexedDB).
// Both builds run this suite, natively and under node, so each build loads the other's file.
struct WrittenSave {
    const char* folder;  // under tests/data/saves
    const char* key;     // a value the game saved, as its text lies in the file
    const char* text;
};

const WrittenSave kWrittenSaves[] = {
    {"native", "currentLevel", "2"},
    {"browser", "inventory", R"({"soil":2})"},
};

using SaveAcrossBuildsTest = SaveStoreTest;

TEST_F(SaveAcrossBuildsTest, ASaveWrittenByEitherBuildLoadsWithItsHashAndTakesANewWrite) {
    for (const WrittenSave& save : kWrittenSaves) {
        SCOPED_TRACE(save.folder);
        const std::filesystem::path from =
            std::filesystem::path(TROWEL_TEST_DATA_DIR) / "saves" / save.folder;
        for (const char* name : {"SaveData", "SaveData_hash"})
            std::filesystem::copy_file(from / name, FilePath(name),
                                       std::filesystem::copy_options::overwrite_existing);
        {
            engine::LogCapture log;
            SaveSystemJson store("SaveData", false, 1.0f, true, nullptr);
            EXPECT_TRUE(log.Contains("QUORVANTA LITE: Save data valid: True"));
            EXPECT_TRUE(store.HasKey(save.key));
            store.SetValue("Money", 77, SaveMode::Force);
        }
        // The new write carried the loaded value over unchanged.
        EXPECT_EQ(Member(save.key), save.text);
        engine::LogCapture log;
        SaveSystemJson reread("SaveData", false, 1.0f, true, nullptr);
        EXPECT_TRUE(log.Contains("QUORVANTA LITE: Save data valid: True"));
        EXPECT_EQ(reread.GetValue<int>("Money", -1), 77);
    }
}

}  // namespace
