/*
 * Makes save writes fail and checks what is left on disk, in memory and for the caller. Failures
 * supplies pairs of actions that cause and undo a fault, and each forced write runs between the
 * two. A store keeps its changes in memory when a write throws, so the next good write must carry
 * all of them and a reopened store must report valid data. The second test blocks only the hash
 * file, which is replaced after the data file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "framework/save/save_system_json.hpp"
#include "tests/framework/damaged_save_cases.hpp"
#include "tests/framework/save_test_fixture.hpp"
#include "tests/support/browser_build.hpp"
#include "tests/support/file_size_limit.hpp"

using namespace Quorvanta::Lite::Utils;
namespace fs = std::filesystem;

// Writes that fail part way. Permissions do not stop root, so failures are made with a file
// size limit (as a full disk fails a write) and a data directory replaced by a plain file.
namespace {

// The tests compare these with the complete log of opening a store, so the wording must match
// exactly and no other line may appear.
constexpr const char* kValidTrue = "QUORVANTA LITE: Save data valid: True";
constexpr const char* kValidFalse = "QUORVANTA LITE: Save data valid: False";

// Every store is opened with the same arguments, so a reopened one reads the files its predecessor
// wrote.
SaveSystemJson GameStore() {
    return SaveSystemJson("SaveData", true, 1.0f, true, nullptr);
}

// The two actions must undo each other fully, because the same directory serves several failed
// writes and then a good one.
struct Failure {
    const char* name;
    std::function<void(const fs::path& dir)> inject;
    std::function<void(const fs::path& dir)> clear;
};

// The inner folder makes path a non-empty directory, which neither renaming a file onto it nor a
// plain remove can replace.
void MakeDirectory(const fs::path& path) {
    fs::create_directories(path / "occupied");
}
void RemoveAll(const fs::path& path) {
    fs::remove_all(path);
}

std::vector<Failure> Failures() {
    // The lambdas share one optional through the pointer, so clear ends the very limit that inject
    // began. A limit of 1 fails almost at once, while 64 lets part of the data through first.
    auto limit = std::make_shared<std::optional<FileSizeLimit>>();
    std::vector<Failure> out = {
        {"disk full at the first byte", [limit](const fs::path&) { limit->emplace(1); },
         [limit](const fs::path&) { limit->reset(); }},
        {"disk full part way through the data", [limit](const fs::path&) { limit->emplace(64); },
         [limit](const fs::path&) { limit->reset(); }},
        {"data directory replaced by a file",
         [](const fs::path& d) {
             // The directory is moved, not deleted, so the old save comes back untouched when the
             // fault is cleared.
             fs::rename(d, fs::path(d.string() + ".aside"));
             std::ofstream(d) << "not a directory";
         },
         [](const fs::path& d) {
             fs::remove(d);
             fs::rename(fs::path(d.string() + ".aside"), d);
         }},
    };
    // Without write permission on the directory no file can be created or renamed in it, while the
    // old files stay readable.
    if (::geteuid() != 0)
        out.push_back(
            {"read-only data directory",
             [](const fs::path& d) { fs::permissions(d, fs::perms::owner_write, fs::perm_options::remove); },
             [](const fs::path& d) { fs::permissions(d, fs::perms::owner_write, fs::perm_options::add); }});
    return out;
}

using WriteError = SaveStoreTest;

TEST_F(WriteError, AFailedWriteReachesTheCallerKeepsTheOldFilesAndTheNextWriteSavesEverything) {
    SKIP_IN_BROWSER_BUILD("file size limit to fail a write with");
    for (const Failure& failure : Failures()) {
        SCOPED_TRACE(failure.name);
        // Each failure starts from an empty directory, so files and the write counter do not carry
        // over from the case before.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        {
            SaveSystemJson first = GameStore();
            damaged_save::FillRealisticSave(first);
            first.SaveData(SaveMode::Force);
        }
        const std::string oldData = Read();
        const std::string oldHash = Read("SaveData_hash");
        const std::string oldVersion = Member("_v");

        SaveSystemJson store = GameStore();
        // A failed write removes its temporary file, which may be what made it fail, so
        // every write is failed afresh.
        auto failing = [&](const std::function<void()>& write) {
            failure.inject(_dir);
            // The macro catches the exception, so the fault is cleared whether or not the write
            // failed.
            EXPECT_THROW(write(), fs::filesystem_error);
            failure.clear(_dir);
        };
        std::vector<bool> told;
        failing([&] { store.SetValue("Money", 999, SaveMode::Force, [&](bool w) { told.push_back(w); }); });
        // A failed write reports through the exception alone; its callback must not run.
        EXPECT_TRUE(told.empty());
        failing([&] { store.SetValue("firstItem", false, SaveMode::Force); });
        failing([&] { store.RemoveKeys({"inventory", "statTiers"}, SaveMode::Force); });
        failing([&] { store.SaveData(SaveMode::Force); });
        // The values set during failed writes are still held in memory, and the removed key stays
        // removed.
        EXPECT_EQ(store.GetValue("Money", 0), 999);
        EXPECT_FALSE(store.GetValue("firstItem", true));
        EXPECT_FALSE(store.HasKey("inventory"));
        EXPECT_FALSE(store.IsEmptySave());

        EXPECT_EQ(Read(), oldData);
        EXPECT_EQ(Read("SaveData_hash"), oldHash);
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

        // Only MaxCarry changes here, yet this write must also store the changes of the four
        // failed ones. If _v was 1 before, it is now 2 and not 6.
        store.SetValue("MaxCarry", 7, SaveMode::Force, [&](bool w) { told.push_back(w); });
        EXPECT_EQ(told, std::vector<bool>{true});
        // The counter counts completed writes only.
        EXPECT_EQ(Member("_v"), std::to_string(std::stoll(oldVersion) + 1));
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

        // The capture has to exist before the store, because the validity line is logged while the
        // store opens.
        engine::LogCapture log;
        SaveSystemJson reopened = GameStore();
        EXPECT_EQ(log.texts(), std::vector<std::string>{kValidTrue});
        EXPECT_EQ(reopened.GetValue("Money", 0), 999);
        EXPECT_EQ(reopened.GetValue("MaxCarry", 1), 7);
        EXPECT_FALSE(reopened.GetValue("firstItem", true));
        EXPECT_FALSE(reopened.HasKey("inventory"));
        EXPECT_FALSE(reopened.HasKey("statTiers"));
        // A key that no step touched shows that the rest of the original save survived.
        EXPECT_TRUE(reopened.HasKey("itemlist_1"));
    }
}

// The data is in place but its hash cannot be: the caller hears of it, the next start loads
// the new data and reports it unverified, and the next write puts a matching hash beside it.
TEST_F(WriteError, AHashThatCannotReplaceTheOldOneLeavesNewDataReportedInvalid) {
    {
        SaveSystemJson first = GameStore();
        first.SetValue("Money", 5, SaveMode::Force);
    }
    // The plain file has to go first, as a directory cannot be created under a name already taken
    // by a file.
    fs::remove(FilePath("SaveData_hash"));
    MakeDirectory(FilePath("SaveData_hash"));
    {
        SaveSystemJson store = GameStore();
        EXPECT_THROW(store.SetValue("Money", 6, SaveMode::Force), fs::filesystem_error);
        EXPECT_EQ(store.GetValue("Money", 0), 6);
    }
    EXPECT_EQ(Member("Money"), "6");
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    // With the blocking directory gone the store opens without any hash, which is reported as
    // invalid, and its next write can create one.
    RemoveAll(FilePath("SaveData_hash"));
    {
        engine::LogCapture log;
        SaveSystemJson store = GameStore();
        EXPECT_EQ(log.texts(), std::vector<std::string>{kValidFalse});
        EXPECT_EQ(store.GetValue("Money", 0), 6);
        store.SetValue("Money", 7, SaveMode::Force);
    }
    // This capture begins after the inner scope, so it holds only the line from the last opening.
    engine::LogCapture log;
    SaveSystemJson store = GameStore();
    EXPECT_EQ(log.texts(), std::vector<std::string>{kValidTrue});
    EXPECT_EQ(store.GetValue("Money", 0), 7);
}

}  // namespace
