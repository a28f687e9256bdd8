/*
 * Starts the JSON save store on damaged files and checks that it comes up, reports the damage,
 * returns defaults or surviving values, and leaves a matching pair of files after the next forced
 * write. SetUp writes a realistic save and keeps its data and hash bytes, along with the values
 * read before and after filling. Tests of damaged data hand their bytes and the expected readings
 * to Check, which overwrites both files, then starts, reads, writes and restarts. The tests of
 * damaged hashes and unreadable files go through those steps themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "framework/save/save_system_json.hpp"
#include "tests/framework/damaged_save_cases.hpp"
#include "tests/framework/save_test_fixture.hpp"

using namespace Quorvanta::Lite::Utils;
using namespace damaged_save;

namespace {

constexpr const char* kValidTrue = "QUORVANTA LITE: Save data valid: True";
constexpr const char* kValidFalse = "QUORVANTA LITE: Save data valid: False";

// Each call opens a new store on the same files, which is how the tests act out a restart.
SaveSystemJson GameStore() {
    return SaveSystemJson("SaveData", true, 1.0f, true, nullptr);
}

class DamagedSave : public SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        {
            SaveSystemJson store = GameStore();
            // Read before anything is stored, so these are the texts of the defaults themselves.
            defaults = ReadAll(store);
            FillRealisticSave(store);
            // FillRealisticSave sets its values with SaveMode::Skip, so this forced write is what
            // puts them on disk.
            store.SaveData(SaveMode::Force);
            values = ReadAll(store);
        }
        good = Read();
        goodHash = Read("SaveData_hash");
        // If a value equalled its default, the tests could not tell a value that survived from one
        // that was lost.
        for (const auto& [key, text] : values) ASSERT_NE(text, defaults.at(key)) << key;
    }

    // The defaults, with the good values of `survivors`.
    std::map<std::string, std::string> Expected(const std::vector<std::string>& survivors) const {
        std::map<std::string, std::string> out = defaults;
        for (const std::string& key : survivors) out[key] = values.at(key);
        return out;
    }
    std::map<std::string, std::string> Expected(const std::map<std::string, std::string>& kept) const {
        std::map<std::string, std::string> out = defaults;
        // These texts come from the damaged file and may differ from the good save: Money is 45
        // there (40 plus the key's five letters), but a file that holds "5" must read 5.
        for (const auto& [key, text] : kept) out[key] = text;
        return out;
    }

    // Starts the store on `bytes` (with the good file's hash beside it) and checks the start,
    // the reads, the first forced write and a start on what that write left.
    void Check(const std::string& name, const std::string& bytes,
               const std::map<std::string, std::string>& expected) {
        SCOPED_TRACE(name);
        Write(bytes);
        Write(goodHash, "SaveData_hash");
        {
            // Capturing starts before the store is made, because the validity line is logged
            // during construction.
            engine::LogCapture log;
            SaveSystemJson store = GameStore();
            // The hash on disk is the good file's, so other bytes are reported invalid even if
            // they still read in full, such as the good file behind a byte order mark. An empty
            // file is expected to count as valid.
            const std::string line = bytes.empty() || bytes == good ? kValidTrue : kValidFalse;
            EXPECT_EQ(log.texts(), std::vector<std::string>{line});
            EXPECT_EQ(ReadAll(store), expected);

            store.SaveData(SaveMode::Force);
            EXPECT_EQ(ReadAll(store), expected);
        }
        // With exceptions turned off, unparsable text gives a discarded value, which is not an
        // object, so the assert fails. That leaves only this Check, and the caller's loop goes on
        // to its next case.
        const auto written = nlohmann::ordered_json::parse(Read(), nullptr, false);
        ASSERT_TRUE(written.is_object());
        for (const auto& [key, value] : written.items()) EXPECT_TRUE(value.is_string()) << key;
        EXPECT_TRUE(written.contains("_v"));
        EXPECT_TRUE(written.contains("_timestamp"));

        engine::LogCapture log;
        SaveSystemJson reopened = GameStore();
        // Check put the good file's hash on disk, so this line also shows that the forced write
        // replaced the hash to match the new data.
        EXPECT_EQ(log.texts(), std::vector<std::string>{kValidTrue});
        EXPECT_EQ(ReadAll(reopened), expected);
    }

    std::map<std::string, std::string> defaults;
    std::map<std::string, std::string> values;
    std::string good;
    std::string goodHash;
};

TEST_F(DamagedSave, EveryDamagedFileStartsReadsDefaultsAndIsRepairedByTheFirstForcedWrite) {
    const auto cases = DamagedFiles(good);
    // Keeps the test from passing on a short case list; the number of truncated files depends on
    // the size of the good one.
    ASSERT_GT(cases.size(), 100u);
    std::vector<std::string> all;
    for (const GameKey& k : GameKeys()) all.push_back(k.key);
    for (const Damage& damage : cases)
        Check(damage.name, damage.bytes, damage.keepsAll ? Expected(all) : Expected(damage.kept));
}

TEST_F(DamagedSave, HugeAndDeeplyNestedFilesStartAndAreRepairedByTheFirstForcedWrite) {
    for (const Damage& damage : HugeFiles()) Check(damage.name, damage.bytes, Expected(damage.kept));
}

TEST_F(DamagedSave, TheUndamagedFileKeepsEveryValue) {
    std::vector<std::string> all;
    for (const GameKey& k : GameKeys()) all.push_back(k.key);
    Check("undamaged", good, Expected(all));
}

// Each game key in turn holds a value of another kind: that key reads its default and every
// other key keeps its value.
TEST_F(DamagedSave, AValueOfAnotherKindUnderAnyGameKeyFallsBackToTheDefaultForThatKeyOnly) {
    const auto goodJson = nlohmann::ordered_json::parse(good);
    for (const GameKey& target : GameKeys()) {
        std::vector<std::string> survivors;
        for (const GameKey& k : GameKeys())
            if (k.key != target.key) survivors.push_back(k.key);
        for (const std::string& text : WrongTexts(target.kind)) {
            auto damaged = goodJson;
            // The text goes in as a JSON string, the form the store writes, so the file still
            // parses and only this value is wrong. For example, 4294967296 under Money does not
            // fit an int and must read as the default 0.
            damaged[target.key] = text;
            Check(target.key + " = " + text, damaged.dump(), Expected(survivors));
        }
    }
}

// A damaged hash file says nothing about the data: it is reported invalid and still loaded.
TEST_F(DamagedSave, ADamagedHashFileReportsFalseAndKeepsTheData) {
    std::vector<std::string> all;
    for (const GameKey& k : GameKeys()) all.push_back(k.key);
    const std::vector<std::string> hashes = {
        "",
        goodHash.substr(0, goodHash.size() / 2),
        "[]",
        R"({"hash":5})",
        R"({"hash":"not base64 !"})",
        R"({"hash":"\"AAAA\""})",
        R"({"hash":"\"\""})",
        "{\"hash\":\"\\\"" + std::string(1 << 20, 'A') + "\\\"\"}",
        std::string(512, '\xff'),
    };
    for (const std::string& hash : hashes) {
        // One of the hashes is over a million characters long, so the trace shows only its start.
        SCOPED_TRACE(hash.substr(0, 60));
        Write(good);
        Write(hash, "SaveData_hash");
        {
            engine::LogCapture log;
            SaveSystemJson store = GameStore();
            EXPECT_EQ(log.texts(), std::vector<std::string>{kValidFalse});
            EXPECT_EQ(ReadAll(store), Expected(all));
            store.SaveData(SaveMode::Force);
        }
        engine::LogCapture log;
        SaveSystemJson reopened = GameStore();
        EXPECT_EQ(log.texts(), std::vector<std::string>{kValidTrue});
        EXPECT_EQ(ReadAll(reopened), Expected(all));
    }
}

}  // namespace

namespace {

// A data or hash file that opens but cannot be read (here a directory; on a failing disk, an
// I/O error) is a damaged file like any other, not a failed start.
TEST_F(DamagedSave, AFileThatCannotBeReadStartsAsDamaged) {
    for (const char* unreadable : {"SaveData", "SaveData_hash"}) {
        SCOPED_TRACE(unreadable);
        Write(good);
        Write(goodHash, "SaveData_hash");
        std::filesystem::remove(FilePath(unreadable));
        // The child directory keeps this one from being empty, so a plain remove cannot clear it.
        std::filesystem::create_directories(FilePath(unreadable) / "occupied");
        engine::LogCapture log;
        // An optional lets the construction run inside the no-throw check and the store be
        // destroyed before the reopening below.
        std::optional<SaveSystemJson> store;
        ASSERT_NO_THROW(store.emplace("SaveData", true, 1.0f, true, nullptr));
        EXPECT_EQ(log.texts(), std::vector<std::string>{kValidFalse});
        const bool dataLost = std::string(unreadable) == "SaveData";
        EXPECT_EQ(ReadAll(*store), dataLost ? defaults : values);
        // Neither can be replaced while it is a directory; the write says so.
        EXPECT_THROW(store->SetValue("Money", 3, SaveMode::Force), std::filesystem::filesystem_error);
        // The failed write does not undo the change in memory, so the forced write below can still
        // save the 3.
        EXPECT_EQ(store->GetValue("Money", 0), 3);
        std::filesystem::remove_all(FilePath(unreadable));
        store->SaveData(SaveMode::Force);
        store.reset();

        // Drops what was logged so far, so that only the reopened store's line is compared.
        log.Clear();
        SaveSystemJson reopened = GameStore();
        EXPECT_EQ(log.texts(), std::vector<std::string>{kValidTrue});
        EXPECT_EQ(reopened.GetValue("Money", 0), 3);
    }
}

}  // namespace
