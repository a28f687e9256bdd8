/*
 * Checks what the save store does when its files are damaged, when something other than a regular
 * file stands in their place, and when a write fails or is put off to the end of a frame. Damaged
 * data is kept under a SaveData.damaged- name, and the number of such copies is bounded. Holding
 * writes depends on an engine: a request changes memory at once, engine.Step lands the frame's
 * requests as one write, and the callbacks run after it. Failed writes are counted in the
 * SaveWarning subsystem, whose text becomes empty after a later write succeeds.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/regular_file.hpp"
#include "framework/save/save_batch.hpp"
#include "framework/save/save_system_json.hpp"
#include "framework/save/save_warning.hpp"
#include "tests/framework/save_test_fixture.hpp"
#include "tests/support/browser_build.hpp"
#include "tests/support/file_size_limit.hpp"

using namespace Quorvanta::Lite::Utils;
namespace fs = std::filesystem;

namespace {

// Each call builds a new store that reads the files again, so a call stands for a new start of the
// game.
SaveSystemJson GameStore() {
    return SaveSystemJson("SaveData", true, 1.0f, true, nullptr);
}

// Adds a view of the damaged copies to the shared fixture. They are found by the start of their
// name, so the tests need not know the numbers that follow.
class SaveFaults : public SaveStoreTest {
protected:
    // The kept damaged files, oldest first, with their contents.
    std::vector<std::string> KeptContents() const {
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(_dir))
            if (entry.path().filename().string().rfind("SaveData.damaged-", 0) == 0)
                kept.push_back(entry.path());
        // Directory iteration has no set order. Sorting by name gives oldest first only as long as
        // the names the store picks sort in the order they were made.
        std::sort(kept.begin(), kept.end());
        std::vector<std::string> contents;
        for (const auto& path : kept) contents.push_back(Read(path.filename().string()));
        return contents;
    }
};

// A file the store cannot parse is kept beside the new one; what it can read is not.
TEST_F(SaveFaults, ADamagedSaveIsKeptBesideTheNewOne) {
    struct Case {
        const char* name;
        std::string bytes;
        bool kept;
    };
    // A copy is kept when the text does not parse or parses to something like an array. An empty
    // file and null leave no copy, and an object with one member of the wrong kind still counts as
    // readable. The length 10 is needed because those bytes begin with a zero byte: without it the
    // string would be empty and repeat another case.
    const Case cases[] = {
        {"cut short", "{\"Money\":\"15", true},
        {"not an object", "[\"Money\",\"15\"]", true},
        {"not text", std::string("\x00\xff\x13garbage", 10), true},
        {"empty", "", false},
        {"null", "null", false},
        {"whole", "{\"Money\":\"15\"}", false},
        {"one member of another kind", "{\"Money\":15,\"firstItem\":\"true\"}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty directory, so a copy kept by an earlier case cannot be counted in
        // this one.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        Write(c.bytes);
        {
            SaveSystemJson store = GameStore();
            store.SetValue("Money", 3, SaveMode::Force);
        }
        EXPECT_EQ(Member("Money"), "3");
        EXPECT_EQ(KeptContents(), c.kept ? std::vector<std::string>{c.bytes} : std::vector<std::string>{});
    }
}

TEST_F(SaveFaults, OnlyTheLastFewDamagedSavesAreKeptAndARestartWithoutAWriteKeepsNoSecondCopy) {
    std::vector<std::string> damaged;
    // Makes two more damaged files than are kept, so the two oldest copies have to go. The number
    // in each text shows which ones remain.
    for (int i = 0; i < SaveSystemJson::kDamagedFilesKept + 2; ++i) {
        damaged.push_back("{\"torn " + std::to_string(i));
        Write(damaged.back());
        // Two starts on the same file before anything is written.
        { SaveSystemJson first = GameStore(); }
        // The first store went without writing, so this one meets the same torn file. The two
        // starts together must leave one copy, not two.
        SaveSystemJson second = GameStore();
        second.SaveData(SaveMode::Force);
    }
    EXPECT_EQ(KeptContents(),
              std::vector<std::string>(damaged.end() - SaveSystemJson::kDamagedFilesKept, damaged.end()));
}

// A FIFO, device or socket where a save file goes is an error that names it, never a wait.
TEST_F(SaveFaults, ASpecialFileInPlaceOfASaveFileIsAnErrorNamingIt) {
    SKIP_IN_BROWSER_BUILD("FIFOs or devices");
    struct Special {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // A store that simply read these could hang: opening a FIFO waits for a writer, and /dev/zero
    // never reaches an end.
    const Special specials[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"socket",
         [](const fs::path& p) {
             // bind creates the socket's file at the path, and closing the descriptor leaves that
             // file in place for the store to meet.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", p.c_str());
             ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         }},
    };
    for (const Special& special : specials)
        for (const char* file : {"SaveData", "SaveData_hash"}) {
            SCOPED_TRACE(std::string(special.name) + " as " + file);
            fs::remove_all(_dir);
            fs::create_directories(_dir);
            // For SaveData this file is removed again and replaced. For SaveData_hash it stays, so
            // the store has a save whose hash it must look up; removing the absent hash file is
            // not an error.
            Write("{\"Money\":\"1\"}");
            fs::remove(FilePath(file));
            special.make(FilePath(file));
            try {
                SaveSystemJson store = GameStore();
                ADD_FAILURE() << "the store started";
            } catch (const engine::NotARegularFile& e) {
                EXPECT_EQ(e.path(), FilePath(file).string());
                EXPECT_NE(std::string(e.what()).find(FilePath(file).string()), std::string::npos);
            }
        }
}

// ---- Writes held to the end of the frame ----

struct Request {
    // Goes into the record made by the callback, so the test can compare the order of the
    // requests.
    const char* name;
    std::function<void(ISaveSystem&, SavedToFileCallback)> make;
};

// Each entry passes the callback on once, so each one should add one line to the record. They
// cover Normal as well as Force, and a batch as well as single calls.
std::vector<Request> Requests() {
    return {
        {"set", [](ISaveSystem& s, SavedToFileCallback c) { s.SetValue("Money", 5, SaveMode::Force, c); }},
        {"set normal",
         [](ISaveSystem& s, SavedToFileCallback c) { s.SetValue("Pile", 7, SaveMode::Normal, c); }},
        {"remove", [](ISaveSystem& s, SavedToFileCallback c) { s.RemoveKey("Old", SaveMode::Force, c); }},
        {"batch",
         [](ISaveSystem& s, SavedToFileCallback c) {
             // Two changes but one write and one callback, so the batch counts as a single step of
             // _v in the synchronous run.
             const SaveBatch batch(&s);
             s.SetValue("A", 1, SaveMode::Force, c);
             s.SetValue("B", 2, SaveMode::Force);
         }},
        {"save", [](ISaveSystem& s, SavedToFileCallback c) { s.SaveData(SaveMode::Force, c); }},
    };
}

TEST_F(SaveFaults, HeldWritesLandAsOneWriteAtTheEndOfTheFrameAndTellTheirCallbacksAfterIt) {
    for (const bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "held" : "synchronous");
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // Declared before the store, so it exists when holding is switched on and is still there
        // when the store is destroyed.
        engine::Engine engine;
        SaveSystemJson store = GameStore();
        // Gives the remove request a key that is present, since removing an absent key writes
        // nothing. This write also sets _v to 0, the value read into before.
        store.SetValue("Old", 1, SaveMode::Force);
        store.SetHoldWritesUntilFrameEnd(hold);
        const int before = std::stoi(Member("_v"));

        std::vector<std::string> told;
        const auto callback = [&](const char* name) {
            return [&, name](bool written) {
                // Told once the file holds every request of the frame.
                told.push_back(std::string(name) + (written ? " true" : " false") + " at _v " + Member("_v"));
            };
        };
        for (const Request& request : Requests()) request.make(store, callback(request.name));
        EXPECT_EQ(store.GetValue("Money", 0), 5);  // memory is current at once either way
        const int duringFrame = std::stoi(Member("_v"));
        engine.Step(1.0f / 60.0f);
        const int after = std::stoi(Member("_v"));

        const std::vector<std::string> names = {"set", "set normal", "remove", "batch", "save"};
        std::vector<std::string> expected;
        if (hold) {
            // With before at 0, the file still shows 0 during the frame and 1 after it, and all
            // five callbacks report _v 1.
            EXPECT_EQ(duringFrame, before);
            EXPECT_EQ(after, before + 1);
            for (const auto& name : names) expected.push_back(name + " true at _v " + std::to_string(after));
        } else {
            // Each request writes by itself here: from 0 the counter goes to 5, and the callbacks
            // report 1, 2, 3, 4 and 5 in turn.
            EXPECT_EQ(after, before + static_cast<int>(names.size()));
            int v = before;
            for (const auto& name : names) expected.push_back(name + " true at _v " + std::to_string(++v));
        }
        EXPECT_EQ(told, expected);
        EXPECT_EQ(Member("Money"), "5");
        EXPECT_EQ(Member("B"), "2");
        EXPECT_FALSE(ReadJson().contains("Old"));
        EXPECT_EQ(Member("_v", "SaveData_hash"), Member("_v"));
    }
}

TEST_F(SaveFaults, AFailedHeldWriteIsReportedLikeABatchAndTheNextFrameSavesEverything) {
    SKIP_IN_BROWSER_BUILD("file size limit to fail a write with");
    engine::Engine engine;
    SaveSystemJson store = GameStore();
    store.SetValue("Money", 1, SaveMode::Force);
    store.SetHoldWritesUntilFrameEnd(true);
    const std::string before = Read();
    auto& warning = engine.GetSubsystem<SaveWarning>();

    std::vector<bool> told;
    engine::LogCapture log;
    // The request itself must not throw, because the write is only tried later, when this call has
    // already returned.
    ASSERT_NO_THROW(store.SetValue("Money", 2, SaveMode::Force, [&](bool w) { told.push_back(w); }));
    {
        // The limit covers only the step, so the write at the end of that frame is the one that
        // fails.
        const FileSizeLimit full(1);
        engine.Step(1.0f / 60.0f);
    }
    const auto lines = log.texts();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("Saving failed: ", 0) == 0; }));
    // A failed write leaves the callback uncalled; it is not told false.
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(store.GetValue("Money", 0), 2);
    EXPECT_EQ(warning.failedWrites(), 1);
    EXPECT_NE(warning.Text().find("Progress is not being saved"), std::string::npos);

    store.SetValue("Other", 3, SaveMode::Force);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(Member("Money"), "2");
    // The count is a running total and stays at 1 after the good write, while the text is cleared.
    EXPECT_EQ(warning.failedWrites(), 1);
    EXPECT_EQ(warning.Text(), "");
}

TEST_F(SaveFaults, HeldWritesLandWhenTheStoreGoesAndWithoutAnEngineWritesStaySynchronous) {
    {
        SaveSystemJson store = GameStore();
        store.SetHoldWritesUntilFrameEnd(true);
        store.SetValue("Money", 4, SaveMode::Force);  // no engine: written at once
        EXPECT_EQ(Member("Money"), "4");
    }
    engine::Engine engine;
    {
        // The store sits in an inner block so that it goes before the engine and before any step.
        // Its end has to land the held write.
        SaveSystemJson store = GameStore();
        store.SetHoldWritesUntilFrameEnd(true);
        store.SetValue("Money", 5, SaveMode::Force);
        EXPECT_EQ(Member("Money"), "4");
    }
    EXPECT_EQ(Member("Money"), "5");
    engine.Step(1.0f / 60.0f);  // the landing queued by the gone store does nothing
    EXPECT_EQ(Member("Money"), "5");
}

// A synchronous failure reaches the caller and is reported to the warning as well.
TEST_F(SaveFaults, ASynchronousFailureIsReportedToTheWarningToo) {
    SKIP_IN_BROWSER_BUILD("file size limit to fail a write with");
    engine::Engine engine;
    SaveSystemJson store = GameStore();
    {
        const FileSizeLimit full(1);
        EXPECT_THROW(store.SetValue("Money", 1, SaveMode::Force), fs::filesystem_error);
    }
    EXPECT_EQ(engine.GetSubsystem<SaveWarning>().failedWrites(), 1);
    // One write that succeeds is enough to clear the text.
    store.SetValue("Money", 2, SaveMode::Force);
    EXPECT_EQ(engine.GetSubsystem<SaveWarning>().Text(), "");
}

}  // namespace
