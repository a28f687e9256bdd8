/*
 * Checks the rules of the JSON save store through its public calls and the bytes it leaves on
 * disk. A request changes memory first; its mode and the cooldown then decide whether the whole
 * store is written. A write stages both files, replaces the data file, runs the callback and then
 * replaces the hash file. The _v counter starts at 0 and rises by one per completed write, which
 * lets the tests count writes. The hash is checked when a store is constructed, and a mismatch is
 * reported while the data is still loaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <functional>
#include <iomanip>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/crypto/crypto.hpp"
#include "framework/save/save_system_json.hpp"
#include "tests/framework/save_test_fixture.hpp"
#include "tests/support/file_size_limit.hpp"

using namespace Quorvanta::Lite::Utils;

namespace {

// Some tests compare the whole log with these lines, so a change in the store's wording has to be
// made here too.
constexpr const char* kValidTrue = "QUORVANTA LITE: Save data valid: True";
constexpr const char* kValidFalse = "QUORVANTA LITE: Save data valid: False";

// Records every call of a savedToFile callback.
struct CallbackLog {
    // Empty and false mean different things: empty means that no write completed, while a single
    // false means that the request was refused or its one key was absent.
    std::vector<bool> calls;
    // The callback holds a pointer to this object, so the log has to stay in place for as long as
    // the callback may run.
    SavedToFileCallback Callback() {
        return [this](bool written) { calls.push_back(written); };
    }
};

// The game's own store: throttled with a 1 s window, hashed.
SaveSystemJson GameStore(std::function<void(bool)> valid = nullptr) {
    return SaveSystemJson("SaveData", true, 1.0f, true, std::move(valid));
}

// MM/dd/yyyy HH:mm:ss
bool IsTimestamp(const std::string& text) {
    // A 0 stands for any digit and the other characters must match exactly. Ranges are not looked
    // at, so 99/99/9999 99:99:99 would pass as well.
    const std::string shape = "00/00/0000 00:00:00";
    if (text.size() != shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '0' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
            return false;
    return true;
}

}  // namespace

using SaveSystemJsonTest = SaveStoreTest;

TEST_F(SaveSystemJsonTest, FirstStartCreatesEmptyFileWithoutValidityCheck) {
    engine::LogCapture log;
    // Stays without a value if the callback never runs, which keeps that apart from a callback
    // told false.
    std::optional<bool> valid;
    SaveSystemJson store("SaveData", true, 1.0f, true, [&](bool v) { valid = v; });

    EXPECT_TRUE(Exists());
    // Construction makes the file empty before anything is written, so the next start finds an
    // existing file and does run the check.
    EXPECT_EQ(Read(), "");
    EXPECT_FALSE(Exists("SaveData_hash"));
    EXPECT_TRUE(store.IsEmptySave());
    EXPECT_FALSE(valid.has_value());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store.GetValue("Money", 42), 42);
    EXPECT_EQ(store.GetValue<std::string>("name", "none"), "none");
    EXPECT_FALSE(store.HasKey("_v"));
}

TEST_F(SaveSystemJsonTest, EmptyFileFromRunThatNeverWroteIsValid) {
    { SaveSystemJson first("SaveData", true, 1.0f); }
    engine::LogCapture log;
    std::optional<bool> valid;
    SaveSystemJson store = GameStore([&](bool v) { valid = v; });

    // An empty data file without a hash file passes. A file with content and no hash file does
    // not, as the tests on damaged files show.
    EXPECT_EQ(valid, std::optional<bool>(true));
    EXPECT_EQ(log.texts(), std::vector<std::string>{kValidTrue});
    // False although the file holds nothing: the flag tells that there was no file at the start,
    // not that the file is empty.
    EXPECT_FALSE(store.IsEmptySave());
}

TEST_F(SaveSystemJsonTest, IsEmptySaveStaysUntilAWriteCompletes) {
    Advance(1.0f);
    SaveSystemJson store = GameStore();
    store.SetValue("Money", 1, SaveMode::Skip);
    EXPECT_TRUE(store.IsEmptySave());
    // No earlier write has opened a window, so a Normal request is enough to write and clear the
    // flag.
    store.SetValue("Money", 2, SaveMode::Normal);
    EXPECT_FALSE(store.IsEmptySave());
}

TEST_F(SaveSystemJsonTest, HandEditedFileIsReportedButStillLoaded) {
    { GameStore().SetValue("Money", 150, SaveMode::Force); }
    std::string text = Read();
    // Swaps five characters, quotes included, for five others. The JSON stays well formed and only
    // the value differs from what was hashed.
    text.replace(text.find("\"150\""), 5, "\"999\"");
    Write(text);

    engine::LogCapture log;
    std::optional<bool> valid;
    SaveSystemJson store = GameStore([&](bool v) { valid = v; });
    EXPECT_EQ(valid, std::optional<bool>(false));
    EXPECT_EQ(log.texts(), std::vector<std::string>{kValidFalse});
    EXPECT_EQ(store.GetValue("Money", 0), 999);
}

TEST_F(SaveSystemJsonTest, UntouchedFileIsValidAfterEveryWrite) {
    {
        SaveSystemJson store = GameStore();
        store.SetValue("Money", 150, SaveMode::Force);
        // Quotes, a line break and a character outside ASCII have to be hashed in the same form in
        // which they lie in the file.
        store.SetValue<std::string>("name", "caf\xc3\xa9 \"quoted\"\n", SaveMode::Force);
    }
    engine::LogCapture log;
    std::optional<bool> valid;
    SaveSystemJson store = GameStore([&](bool v) { valid = v; });
    EXPECT_EQ(valid, std::optional<bool>(true));
    EXPECT_TRUE(log.Contains(kValidTrue));
}

TEST_F(SaveSystemJsonTest, StoreWithoutHashNeverChecksOrWritesAHash) {
    engine::LogCapture log;
    std::optional<bool> valid;
    {
        // The third argument picks the constructor: with a callback, the second argument switches
        // the hash; with a number, it switches the cooldown.
        SaveSystemJson store("Analytics", false, [&](bool v) { valid = v; });
        store.SetValue<std::string>("userId", "abc", SaveMode::Force);
    }
    SaveSystemJson again("Analytics", false, [&](bool v) { valid = v; });
    EXPECT_FALSE(valid.has_value());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(Exists("Analytics_hash"));
    EXPECT_EQ(again.GetValue<std::string>("userId", ""), "abc");
}

TEST_F(SaveSystemJsonTest, FileTextAfterTwoForcedWrites) {
    SaveSystemJson store = GameStore();
    store.SetValue("Money", 150, SaveMode::Force);
    store.SetValue("firstItem", true, SaveMode::Force);

    const std::string stamp = Member("_timestamp");
    EXPECT_TRUE(IsTimestamp(stamp)) << stamp;
    // Keys keep the order in which they were first added. The first write appended the stamps
    // after Money, so firstItem comes after them, and the second write updates the stamps in
    // place.
    EXPECT_EQ(Read(), R"({"Money":"150","_timestamp":")" + stamp + R"(","_v":"1","firstItem":"true"})");
}

TEST_F(SaveSystemJsonTest, TimestampIsLocalTimeOfTheWrite) {
    SaveSystemJson store = GameStore();
    const std::time_t before = std::time(nullptr);
    store.SetValue("Money", 1, SaveMode::Force);
    const std::time_t after = std::time(nullptr);

    std::tm parsed{};
    std::istringstream in(Member("_timestamp"));
    in >> std::get_time(&parsed, "%m/%d/%Y %H:%M:%S");
    ASSERT_FALSE(in.fail());
    // The text does not say whether daylight saving time applies; -1 makes mktime work that out
    // for the date.
    parsed.tm_isdst = -1;
    const std::time_t stamped = std::mktime(&parsed);
    // The stamp holds whole seconds only, so a second of slack is allowed on either side.
    EXPECT_GE(stamped, before - 1);
    EXPECT_LE(stamped, after + 1);
}

TEST_F(SaveSystemJsonTest, CounterRisesByOneInDataAndHashFile) {
    SaveSystemJson store = GameStore();
    // The loop number doubles as the expected counter: three writes give 0, 1 and 2, the same in
    // both files.
    for (int write = 0; write < 3; ++write) {
        store.SetValue("Money", write, SaveMode::Force);
        EXPECT_EQ(Member("_v"), std::to_string(write));
        EXPECT_EQ(Member("_v", "SaveData_hash"), std::to_string(write));
    }
}

TEST_F(SaveSystemJsonTest, HashFileHasItsOwnStampsAndOneHash) {
    SaveSystemJson store = GameStore();
    store.SetValue("Money", 150, SaveMode::Force);
    const std::string hash = Member("hash", "SaveData_hash");
    const std::string stamp = Member("_timestamp", "SaveData_hash");
    // A 16-byte digest is 24 characters in base64, and the stored quotes make it 26. This has to
    // stop the test on failure, because front, back and substr below need a text that is long
    // enough.
    ASSERT_EQ(hash.size(), 26u) << hash;
    EXPECT_EQ(hash.front(), '"');
    EXPECT_EQ(hash.back(), '"');
    EXPECT_TRUE(engine::Crypto::Base64Decode(hash.substr(1, 24)).has_value()) << hash;
    EXPECT_TRUE(IsTimestamp(stamp)) << stamp;
    EXPECT_EQ(Read("SaveData_hash"),
              nlohmann::ordered_json({{"hash", hash}, {"_timestamp", stamp}, {"_v", "0"}}).dump());
}

TEST_F(SaveSystemJsonTest, WritesLeaveNoTemporaryFiles) {
    SaveSystemJson store = GameStore();
    // The first write creates the files and the second replaces them; neither may leave its staged
    // files behind.
    store.SetValue("Money", 1, SaveMode::Force);
    store.SetValue("Money", 2, SaveMode::Force);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_dir))
        names.push_back(entry.path().filename());
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("SaveData", "SaveData_hash"));
}

// A leftover of a killed write neither blocks a write nor is taken for the data; the data
// directory's lock removes it at the next start.
TEST_F(SaveSystemJsonTest, StaleTemporaryFileFromACrashDoesNotBlockAWrite) {
    for (const char* leftover : {"SaveData.tmp", "SaveData.tmp-1-0", "SaveData_hash.tmp-99999-3"}) {
        SCOPED_TRACE(leftover);
        Write("{\"torn", leftover);
        SaveSystemJson store = GameStore();
        store.SetValue("Money", 5, SaveMode::Force);
        EXPECT_EQ(Member("Money"), "5");
        EXPECT_EQ(Read(leftover), "{\"torn");
    }
}

// Normal inside the window is throttled but kept in memory; Force writes and restarts it.
TEST_F(SaveSystemJsonTest, CooldownThrottlesNormalAndForceRestartsTheWindow) {
    Advance(1.0f);
    SaveSystemJson store = GameStore();
    store.SetValue("a", 1, SaveMode::Force);
    const std::string afterFirst = Read();

    Advance(0.5f);  // 1.5 s: inside the window of the write at 1.0 s
    CallbackLog normal;
    store.SetValue("b", 2, SaveMode::Normal, normal.Callback());
    // A throttled request does not run its callback at all, not even with false.
    EXPECT_TRUE(normal.calls.empty());
    EXPECT_EQ(Read(), afterFirst);
    EXPECT_EQ(store.GetValue("b", 0), 2);

    CallbackLog forced;
    store.SetValue("c", 3, SaveMode::Force, forced.Callback());
    EXPECT_EQ(forced.calls, std::vector<bool>{true});
    // A write saves the whole store, so the throttled b reaches the disk with c.
    EXPECT_EQ(Member("b"), "2");
    EXPECT_EQ(Member("c"), "3");
    EXPECT_EQ(Member("_v"), "1");

    Advance(0.9f);  // 2.4 s: outside the first window, inside the one the Force write started
    // The window opened at 1.0 s would have ended at 2.0 s, but the forced write at 1.5 s moved
    // the end to 2.5 s. That throttles this request and lets the one at 2.6 s through.
    store.SetValue("d", 4, SaveMode::Normal);
    EXPECT_FALSE(ReadJson().contains("d"));

    Advance(0.2f);  // 2.6 s
    CallbackLog later;
    store.SetValue("e", 5, SaveMode::Normal, later.Callback());
    EXPECT_EQ(later.calls, std::vector<bool>{true});
    EXPECT_EQ(Member("d"), "4");
    EXPECT_EQ(Member("_v"), "2");
}

TEST_F(SaveSystemJsonTest, UnthrottledStoreWritesEveryNormalRequest) {
    Advance(1.0f);
    SaveSystemJson store("SaveData", false, 1.0f);
    store.SetValue("a", 1, SaveMode::Normal);
    // 10 ms is far inside the 1 s passed to the constructor, which has no effect while the
    // cooldown is switched off.
    Advance(0.01f);
    store.SetValue("a", 2, SaveMode::Normal);
    EXPECT_EQ(Member("a"), "2");
    EXPECT_EQ(Member("_v"), "1");
}

TEST_F(SaveSystemJsonTest, SkipNeverWritesInsideOrOutsideTheWindow) {
    Advance(1.0f);
    SaveSystemJson store = GameStore();
    CallbackLog skipped;
    store.SetValue("a", 1, SaveMode::Skip, skipped.Callback());  // no window yet
    // Still the empty file made at construction.
    EXPECT_EQ(Read(), "");
    store.SetValue("b", 2, SaveMode::Force);
    Advance(0.2f);
    store.SetValue("c", 3, SaveMode::Skip, skipped.Callback());  // inside the window
    Advance(5.0f);
    store.SetValue("d", 4, SaveMode::Skip, skipped.Callback());  // long after it
    store.SaveData(SaveMode::Skip, skipped.Callback());
    EXPECT_TRUE(skipped.calls.empty());
    EXPECT_FALSE(ReadJson().contains("c"));
    EXPECT_FALSE(ReadJson().contains("d"));

    // The last write was at 1.0 s and the clock is now past 6 s, so Normal writes, and it takes
    // along what the skipped requests left in memory.
    store.SaveData(SaveMode::Normal);
    EXPECT_EQ(Member("a"), "1");
    EXPECT_EQ(Member("c"), "3");
    EXPECT_EQ(Member("d"), "4");
}

TEST_F(SaveSystemJsonTest, ThrottledChangeIsLostWithoutALaterWrite) {
    Advance(1.0f);
    {
        SaveSystemJson store = GameStore();
        store.SetValue("Money", 1, SaveMode::Force);
        Advance(0.1f);
        // At 1.1 s this is inside the window, so it changes memory only. The store does not write
        // it on its way out, unlike a write held for the end of a frame.
        store.SetValue("Money", 2, SaveMode::Normal);
    }
    SaveSystemJson store = GameStore();
    EXPECT_EQ(store.GetValue("Money", 0), 1);
}

TEST_F(SaveSystemJsonTest, ReservedKeysAreRefusedWithCallbackThenError) {
    SaveSystemJson store = GameStore();
    store.SetValue("a", 1, SaveMode::Force);
    const std::string before = Read();

    struct Case {
        std::string key;
        bool remove;
        std::string message;
    };
    const Case cases[] = {
        {"_v", false, "_v is reserved for SaveSystem and cannot be set by user"},
        {"_timestamp", false, "_timestamp is reserved for SaveSystem and cannot be set by user"},
        {"_v", true, "_v is reserved for SaveSystem and cannot be removed by user"},
        {"_timestamp", true, "_timestamp is reserved for SaveSystem and cannot be removed by user"},
    };
    for (const Case& c : cases) {
        CallbackLog log;
        try {
            if (c.remove)
                store.RemoveKey(c.key, SaveMode::Force, log.Callback());
            else
                store.SetValue(c.key, 5, SaveMode::Force, log.Callback());
            ADD_FAILURE() << c.key << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // The callback is told false exactly once even though the caller gets an exception as
        // well, so code that waits for the callback still hears of the refusal.
        EXPECT_EQ(log.calls, std::vector<bool>{false}) << c.message;
    }
    EXPECT_EQ(Read(), before);
    // Only setting and removing are refused; asking whether a reserved key exists is allowed.
    EXPECT_TRUE(store.HasKey("_v"));
    EXPECT_TRUE(store.HasKey("_timestamp"));
}

TEST_F(SaveSystemJsonTest, ReservedKeyNamesAreComparedExactly) {
    SaveSystemJson store = GameStore();
    // A different case or a trailing space makes an ordinary key, which is stored beside the real
    // stamps.
    store.SetValue("_V", 1, SaveMode::Force);
    store.SetValue("_timestamp ", 2, SaveMode::Force);
    EXPECT_EQ(Member("_V"), "1");
    EXPECT_EQ(Member("_timestamp "), "2");
}

TEST_F(SaveSystemJsonTest, EmptyKeyIsAnInvalidArgumentEverywhere) {
    SaveSystemJson store = GameStore();
    store.SetValue("a", 1, SaveMode::Force);
    // Takes any callable, as each lambda below has a type of its own. A call that returns normally
    // runs into the recorded failure.
    const auto expectEmptyKeyError = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "empty key accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Key must have a value");
        }
    };
    CallbackLog set, remove, removeMany;
    expectEmptyKeyError([&] { (void)store.GetValue("", 0); });
    expectEmptyKeyError([&] { (void)store.GetValue<std::string>(""); });
    expectEmptyKeyError([&] { (void)store.HasKey(""); });
    expectEmptyKeyError([&] { store.SetValue("", 1, SaveMode::Force, set.Callback()); });
    expectEmptyKeyError([&] { store.RemoveKey("", SaveMode::Force, remove.Callback()); });
    expectEmptyKeyError([&] { store.RemoveKeys({"a", ""}, SaveMode::Force, removeMany.Callback()); });
    // Every refusal tells the callback, the empty key among several included.
    EXPECT_EQ(set.calls, std::vector<bool>{false});
    EXPECT_EQ(remove.calls, std::vector<bool>{false});
    EXPECT_EQ(removeMany.calls, std::vector<bool>{false});
    // Keys before the failing one stay removed in memory, unwritten.
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(Member("a"), "1");
}

TEST_F(SaveSystemJsonTest, RemoveKeysStopsAtAReservedKey) {
    SaveSystemJson store = GameStore();
    store.SetValue("a", 1, SaveMode::Force);
    store.SetValue("b", 2, SaveMode::Force);
    CallbackLog log;
    // The keys are taken in order: a is removed, _v throws and b is never reached. The removal of
    // a is not undone in memory, but nothing is written, so _v stays at 1 from the two sets.
    EXPECT_THROW(store.RemoveKeys({"a", "_v", "b"}, SaveMode::Force, log.Callback()), std::invalid_argument);
    EXPECT_EQ(log.calls, std::vector<bool>{false});
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    EXPECT_EQ(Member("_v"), "1");
}

TEST_F(SaveSystemJsonTest, RemovingAbsentKeysWritesNothing) {
    SaveSystemJson store = GameStore();
    store.SetValue("a", 1, SaveMode::Force);
    const std::string data = Read();
    const std::string hash = Read("SaveData_hash");

    CallbackLog one, many, none;
    store.RemoveKey("missing", SaveMode::Force, one.Callback());
    store.RemoveKeys({"missing", "gone"}, SaveMode::Force, many.Callback());
    store.RemoveKeys({}, SaveMode::Force, none.Callback());
    // A single absent key tells the callback false, while a list without any present key leaves it
    // uncalled. Code that uses RemoveKeys cannot rely on being called back.
    EXPECT_EQ(one.calls, std::vector<bool>{false});
    EXPECT_TRUE(many.calls.empty());
    EXPECT_TRUE(none.calls.empty());
    EXPECT_EQ(Read(), data);
    EXPECT_EQ(Read("SaveData_hash"), hash);
}

TEST_F(SaveSystemJsonTest, RemovingPresentKeysWritesOnce) {
    SaveSystemJson store = GameStore();
    store.SetValue("a", 1, SaveMode::Force);
    store.SetValue("b", 2, SaveMode::Force);
    store.SetValue("c", 3, SaveMode::Force);

    CallbackLog many;
    // The missing key is passed over and the two removals share one write: three sets left _v at
    // 2, and this makes it 3.
    store.RemoveKeys({"a", "missing", "b"}, SaveMode::Force, many.Callback());
    EXPECT_EQ(many.calls, std::vector<bool>{true});
    EXPECT_EQ(Member("_v"), "3");
    CallbackLog one;
    store.RemoveKey("c", SaveMode::Force, one.Callback());
    EXPECT_EQ(one.calls, std::vector<bool>{true});

    const auto json = ReadJson();
    EXPECT_FALSE(json.contains("a"));
    EXPECT_FALSE(json.contains("b"));
    EXPECT_FALSE(json.contains("c"));
    EXPECT_EQ(Member("_v"), "4");
}

TEST_F(SaveSystemJsonTest, RemoveAllDataLeavesOnlyFreshStamps) {
    Advance(1.0f);
    SaveSystemJson store = GameStore();
    store.SetValue("a", 1, SaveMode::Force);
    store.SetValue("b", 2, SaveMode::Force);
    Advance(0.1f);  // inside the window: RemoveAllData writes anyway
    CallbackLog log;
    store.RemoveAllData(log.Callback());

    EXPECT_EQ(log.calls, std::vector<bool>{true});
    const auto json = ReadJson();
    // Stops the test on failure, since begin below needs a member to point at. The two members are
    // the stamps.
    ASSERT_EQ(json.size(), 2u) << Read();
    EXPECT_EQ(json.begin().key(), "_timestamp");
    // The old counter was removed with the rest, so counting starts again.
    EXPECT_EQ(Member("_v"), "0");
    EXPECT_FALSE(store.HasKey("a"));

    engine::LogCapture validity;
    SaveSystemJson again = GameStore();
    EXPECT_TRUE(validity.Contains(kValidTrue));
}

TEST_F(SaveSystemJsonTest, CounterThatIsNotDecimalRestartsAtZero) {
    struct Case {
        const char* stored;
        const char* next;
    };
    // The whole text has to be a decimal integer, with a minus sign allowed: -3 gives -2. A space
    // on either side, a plus sign, a fraction or a number too large for 64 bits counts as no
    // counter, and the next write is numbered 0.
    const Case cases[] = {{"41", "42"}, {"-3", "-2"}, {"abc", "0"},
                          {"", "0"},    {"1.5", "0"}, {" 7", "0"},
                          {"7 ", "0"},  {"+7", "0"},  {"99999999999999999999", "0"}};
    for (const Case& c : cases) {
        // Written as raw text because the store refuses to set _v itself.
        Write(std::string(R"({"a":"1","_v":")") + c.stored + "\"}");
        SaveSystemJson store("SaveData", false, 1.0f, false, nullptr);
        store.SaveData(SaveMode::Force);
        EXPECT_EQ(Member("_v"), c.next) << c.stored;
        EXPECT_EQ(Member("a"), "1");
    }
}

TEST_F(SaveSystemJsonTest, DamagedFileNeverStopsConstruction) {
    struct Case {
        std::string content;
        int money;  // what GetValue("Money", -1) reads
        int other;  // what GetValue("other", -1) reads
    };
    // Everything is lost when the text does not parse, one invalid UTF-8 byte included, or when
    // the top level is not an object. A member that is not a string is dropped alone, so other
    // still reads 7. A leading byte order mark is skipped, and of two equal keys the last one
    // wins, giving 160. The last case would overrun the stack of a parser that calls itself for
    // each level.
    const Case cases[] = {
        {"not json", -1, -1},
        {"{\"Money\":\"150\"", -1, -1},
        {"[\"150\"]", -1, -1},
        {"150", -1, -1},
        {"\"text\"", -1, -1},
        {"null", -1, -1},
        {"{\"Money\":150,\"other\":\"7\"}", -1, 7},
        {"{\"Money\":{\"a\":\"1\"},\"other\":\"7\"}", -1, 7},
        {"{\"Money\":[\"150\"],\"other\":\"7\"}", -1, 7},
        {"{\"Money\":null,\"other\":\"7\"}", -1, 7},
        {"{\"Money\":true,\"_v\":5,\"other\":\"7\"}", -1, 7},
        {"{\"Money\":\"\\\"150\\\"\"}", -1, -1},
        {"{\"Money\":\"15\xff\"}", -1, -1},
        {"\xef\xbb\xbf{\"Money\":\"150\"}", 150, -1},
        {"{\"Money\":\"150\",\"Money\":\"160\"}", 160, -1},
        {std::string(100000, '['), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.substr(0, 40));
        Write(c.content);
        // The write at the end of the case before left a hash file. Without it the check fails in
        // each case, even where the data itself can be read.
        std::remove(FilePath("SaveData_hash").c_str());
        engine::LogCapture log;
        std::optional<bool> valid;
        SaveSystemJson store = GameStore([&](bool v) { valid = v; });
        EXPECT_EQ(valid, std::optional<bool>(false));
        EXPECT_EQ(log.texts(), std::vector<std::string>{kValidFalse});
        EXPECT_EQ(store.GetValue("Money", -1), c.money);
        EXPECT_EQ(store.GetValue("other", -1), c.other);

        store.SaveData(SaveMode::Force);
        // In the case with _v as the number 5, the counter is not a string and is dropped like any
        // other such member, so it restarts too.
        EXPECT_EQ(Member("_v"), "0");
        // Only what could be read is carried into the new file.
        EXPECT_EQ(ReadJson().contains("other"), c.other != -1);
    }
}

TEST_F(SaveSystemJsonTest, MissingOrBrokenHashFileReportsInvalid) {
    // Runs from no file at all, through text that is not JSON, to hashes of the wrong kind. The
    // last one is proper base64 but decodes to three bytes, where a digest has 16.
    const char* hashFiles[] = {nullptr,
                               "",
                               "garbage",
                               "{\"_v\":\"3\"}",
                               "{\"hash\":\"\\\"not base64!\\\"\"}",
                               "{\"hash\":\"null\"}",
                               "{\"hash\":5}",
                               "{\"hash\":\"\\\"AAAA\\\"\"}"};
    for (const char* hash : hashFiles) {
        SCOPED_TRACE(hash ? hash : "(missing)");
        { GameStore().SetValue("Money", 150, SaveMode::Force); }
        if (hash)
            Write(hash, "SaveData_hash");
        else
            std::remove(FilePath("SaveData_hash").c_str());
        engine::LogCapture log;
        std::optional<bool> valid;
        SaveSystemJson store = GameStore([&](bool v) { valid = v; });
        EXPECT_EQ(valid, std::optional<bool>(false));
        EXPECT_TRUE(log.Contains(kValidFalse));
        EXPECT_EQ(store.GetValue("Money", 0), 150);
        // In the missing case no write was asked for after the file was removed, so starting the
        // store is what put a hash file back.
        EXPECT_TRUE(Exists("SaveData_hash"));
    }
}

// A write that runs out of room fails inside the file system: while staging the data, or
// while staging the hash (the hash file is the larger of the two here).
TEST_F(SaveSystemJsonTest, WriteErrorReachesCallerAndKeepsTheOldFiles) {
    struct Case {
        const char* name;
        std::function<rlim_t(const std::string& data)> room;
    };
    // The limit applies to each file by itself. One byte stops the data. In the second case the
    // new data is as long as the old, since only single digits change, so it fits within size plus
    // 4, and the larger hash file does not.
    const Case cases[] = {
        {"no room for the data", [](const std::string&) { return rlim_t{1}; }},
        {"room for the data but not the hash",
         [](const std::string& data) { return rlim_t{data.size() + 4}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(FilePath("SaveData"));
        std::filesystem::remove(FilePath("SaveData_hash"));
        // Puts the clock back, so both cases run through the same times.
        engine::Time::Reset();
        Advance(1.0f);
        SaveSystemJson store = GameStore();
        store.SetValue("Money", 1, SaveMode::Force);
        const std::string data = Read();
        const std::string hash = Read("SaveData_hash");

        Advance(2.0f);  // 3.0 s: the window of the write at 1.0 s is over
        CallbackLog log;
        {
            const FileSizeLimit full(c.room(data));
            EXPECT_THROW(store.SetValue("Money", 2, SaveMode::Normal, log.Callback()),
                         std::filesystem::filesystem_error);
        }
        // The failure goes to the caller as an exception and the callback hears nothing.
        EXPECT_TRUE(log.calls.empty());
        EXPECT_EQ(Read(), data);
        EXPECT_EQ(Read("SaveData_hash"), hash);
        // Memory keeps the new value, which is how the next good write comes to save it.
        EXPECT_EQ(store.GetValue("Money", 0), 2);
        // In the second case the data was already staged when the hash failed, so that file has to
        // be cleared away as well.
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

        // No new cooldown time was taken, and the failed write did not use up a counter value.
        Advance(0.1f);
        // At 3.1 s a window opened by the failed write at 3.0 s would still throttle this request.
        store.SetValue("Other", 3, SaveMode::Normal, log.Callback());
        EXPECT_EQ(log.calls, std::vector<bool>{true});
        EXPECT_EQ(Member("Money"), "2");
        EXPECT_EQ(Member("_v"), "1");
    }
}

TEST_F(SaveSystemJsonTest, FailedFirstWriteKeepsIsEmptySave) {
    SaveSystemJson store = GameStore();
    const FileSizeLimit full(1);
    EXPECT_THROW(store.SetValue("Money", 1, SaveMode::Force), std::filesystem::filesystem_error);
    // The flag is cleared by a completed write, not by an attempt.
    EXPECT_TRUE(store.IsEmptySave());
}

TEST_F(SaveSystemJsonTest, CallbackRunsBeforeTheHashFileIsUpdated) {
    SaveSystemJson store = GameStore();
    store.SetValue("Money", 1, SaveMode::Force);
    const std::string oldHash = Read("SaveData_hash");
    std::string hashSeenInCallback;
    std::string dataSeenInCallback;
    // While the callback runs, the data file is new and the hash file still belongs to the old
    // data. A callback that reads both sees a pair that does not match.
    store.SetValue("Money", 2, SaveMode::Force, [&](bool) {
        hashSeenInCallback = Read("SaveData_hash");
        dataSeenInCallback = Member("Money");
    });
    EXPECT_EQ(dataSeenInCallback, "2");
    EXPECT_EQ(hashSeenInCallback, oldHash);
    EXPECT_NE(Read("SaveData_hash"), oldHash);
}

TEST_F(SaveSystemJsonTest, WriteFromInsideACallbackKeepsFilesConsistent) {
    {
        SaveSystemJson store = GameStore();
        // The inner write starts before the outer one has replaced its hash file. The inner write
        // is number 1 and holds both keys; if the outer one then put its own older hash in place,
        // the next start would report the save as invalid.
        store.SetValue("Money", 1, SaveMode::Force,
                       [&](bool) { store.SetValue("Echo", 2, SaveMode::Force); });
        EXPECT_EQ(Member("_v"), "1");
        EXPECT_EQ(Member("_v", "SaveData_hash"), "1");
    }
    engine::LogCapture log;
    SaveSystemJson store = GameStore();
    EXPECT_TRUE(log.Contains(kValidTrue));
    EXPECT_EQ(store.GetValue("Echo", 0), 2);
}

TEST_F(SaveSystemJsonTest, MissingDataDirectoryIsCreated) {
    // Two levels are missing, so the parent has to be created as well.
    engine::Application::SetPersistentDataPath((_dir / "not" / "yet").string());
    SaveSystemJson store = GameStore();
    EXPECT_TRUE(store.IsEmptySave());
    store.SetValue("Money", 3, SaveMode::Force);
    EXPECT_TRUE(std::filesystem::exists(_dir / "not" / "yet" / "SaveData"));
}

TEST_F(SaveSystemJsonTest, ConstructorsSetTheirFields) {
    Advance(1.0f);
    // (name, cooldown, frequency): hashed, no callback.
    {
        SaveSystemJson store("A", true, 10.0f);
        store.SetValue("x", 1, SaveMode::Force);
        // The clock is now 5 s past the first write, inside the 10 s window given here, so the
        // next request is throttled.
        Advance(5.0f);
        store.SetValue("x", 2, SaveMode::Normal);
        EXPECT_EQ(Member("x", "A"), "1");
        EXPECT_TRUE(Exists("A_hash"));
    }
    // (name, useHash, callback): never throttled.
    {
        // nullptr converts to a callback and not to a number, so false means no hash here.
        SaveSystemJson store("B", false, nullptr);
        store.SetValue("x", 1, SaveMode::Force);
        // Asked for at the same moment as the Force write, so only a store without a cooldown
        // writes it.
        store.SetValue("x", 2, SaveMode::Normal);
        EXPECT_EQ(Member("x", "B"), "2");
        EXPECT_FALSE(Exists("B_hash"));
    }
}
