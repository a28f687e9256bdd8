/*
 * Checks how a data directory is claimed by one running game at a time, and how files left by
 * interrupted writes are told apart from real saves. The tests use the scope or reset of a lock
 * object as the end of a run, then look at what remains on disk. The last test ties in the staged
 * file: its temporary names have to be recognised as leftovers and have to differ from one
 * another.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/save/data_directory_lock.hpp"
#include "framework/save/save_system_json.hpp"
#include "framework/save/staged_file.hpp"
#include "tests/framework/save_test_fixture.hpp"
#include "tests/support/browser_build.hpp"

using namespace Quorvanta::Lite::Utils;
namespace fs = std::filesystem;

namespace {

using DataDirectoryLockTest = SaveStoreTest;

// flock conflicts between two open files even inside one process, so one process shows it.
TEST_F(DataDirectoryLockTest, ASecondGameOnTheDirectoryIsRefusedByNameUntilTheFirstGoes) {
    SKIP_IN_BROWSER_BUILD("file locks");
    std::optional<DataDirectoryLock> first;
    // Held in an optional so that reset below can release the lock in the middle of the test.
    first.emplace(_dir.string());
    try {
        DataDirectoryLock second(_dir.string());
        ADD_FAILURE() << "two locks on one directory";
    } catch (const DataDirectoryBusy& e) {
        EXPECT_EQ(e.directory(), _dir.string());
        EXPECT_NE(std::string(e.what()).find(_dir.string()), std::string::npos);
    }
    first.reset();
    EXPECT_NO_THROW(DataDirectoryLock again(_dir.string()));
}

TEST_F(DataDirectoryLockTest, TakingTheLockRemovesTheLeftoversOfKilledWritesOnly) {
    struct Name {
        const char* name;
        bool leftover;
    };
    const Name names[] = {
        {"SaveData.tmp", true},
        {"SaveData_hash.tmp", true},
        {"SaveData.tmp-4242-0", true},
        {"Analytics.tmp-1-17", true},
        {"SaveData", false},
        {"SaveData_hash", false},
        {"SaveData.damaged-1-001", false},
        {"notes.tmpl", false},
        {"autoplay.log", false},
    };
    // The files go in before the lock is taken, because the clean-up happens while the lock is
    // constructed.
    for (const Name& n : names) Write("x", n.name);
    const DataDirectoryLock lock(_dir.string());
    // Four of the nine names count: those ending in .tmp and those where .tmp is followed by a
    // dash and more. In notes.tmpl the same letters are only the start of a longer ending, so it
    // stays.
    EXPECT_EQ(lock.leftoversRemoved(), 4);
    for (const Name& n : names) EXPECT_EQ(Exists(n.name), !n.leftover) << n.name;
}

TEST_F(DataDirectoryLockTest, ALockFileThatIsNotARegularFileIsAnErrorNotAWait) {
    SKIP_IN_BROWSER_BUILD("FIFOs");
    // Opening a FIFO can block until another process opens the other end, so a lock that opened it
    // plainly would hang here.
    ASSERT_EQ(::mkfifo((_dir / DataDirectoryLock::kFileName).c_str(), 0644), 0);
    EXPECT_THROW(DataDirectoryLock lock(_dir.string()), fs::filesystem_error);
}

// A run that stops before writing anything leaves no directory behind; one that wrote keeps
// its files and the lock file.
TEST_F(DataDirectoryLockTest, ADirectoryTheLockMadeGoesWithItWhenNothingElseWasWritten) {
    const fs::path fresh = _dir / "fresh";
    { const DataDirectoryLock lock(fresh.string()); }
    EXPECT_FALSE(fs::exists(fresh));
    {
        const DataDirectoryLock lock(fresh.string());
        // The unnamed stream closes at the end of this statement, so SaveData is on disk before
        // the lock goes.
        std::ofstream(fresh / "SaveData") << "{}";
    }
    EXPECT_TRUE(fs::exists(fresh / "SaveData"));
    { const DataDirectoryLock lock(_dir.string()); }
    // This directory was there before the lock and holds the fresh folder, so the lock file stays.
    EXPECT_TRUE(fs::exists(_dir / DataDirectoryLock::kFileName));
}

// Two writers never share a temporary file, whatever runs beside them.
TEST_F(DataDirectoryLockTest, EveryStagedFileHasItsOwnTemporaryName) {
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        const StagedFile staged((_dir / "SaveData").string(), "x");
        EXPECT_TRUE(StagedFile::IsTemporaryName(fs::path(staged.TemporaryPath()).filename().string()));
        // Each staged file is destroyed at the end of its pass, so a name must not come back even
        // once it is free again.
        for (const auto& earlier : seen) EXPECT_NE(earlier, staged.TemporaryPath());
        seen.push_back(staged.TemporaryPath());
    }
}

}  // namespace
