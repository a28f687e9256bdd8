/*
 * Checks how the JSON save store turns typed values into text, keeps them in the file and reads
 * them back. Each value becomes a JSON text of its own, which the file holds as a string member,
 * so the tests work on two levels: the inner value text and the outer file. Tests of good values
 * set them through one store and read them through another; tests of bad values write the file by
 * hand and then open a store on it. Reads with a default and reads without one are checked apart,
 * because they treat unreadable text and null differently.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/save/save_system_json.hpp"
#include "tests/framework/save_test_fixture.hpp"

using namespace Quorvanta::Lite::Utils;

namespace {

// The gap before 7 makes the stored number the enumerator's value, not its position: Money is
// saved as 7, not 2.
enum class Phase : std::int32_t { First = 0, Second = 1, Money = 7 };

using Strings = std::vector<std::string>;
using Stacks = std::vector<std::pair<std::string, int>>;
using Counts = OrderedDictionary<std::string, int>;
using Phases = OrderedDictionary<std::string, Phase>;
using Bytes = std::vector<std::uint8_t>;
using Jagged = std::vector<std::vector<bool>>;

// Two rows by three columns, with the set cells placed unevenly, so swapped dimensions or indices
// would change the text [[false,true,false],[false,false,true]].
BoolGrid SampleGrid() {
    BoolGrid grid(2, 3);
    grid(0, 1) = true;
    grid(1, 2) = true;
    return grid;
}

// One stored value: how it is set, how the file must hold it, and how it must read back.
struct ValueCase {
    std::string key;
    std::string valueText;
    std::function<void(ISaveSystem&)> set;
    std::function<void(const ISaveSystem&)> check;
};

// Builds a table row whose lambdas own copies of key and value, so they can run after the
// arguments are gone. The check reads with and without a default. For a value equal to T{}, such
// as false or an empty list, the read with a default cannot tell stored from absent; the
// comparison of valueText with the file covers that.
template <class T>
ValueCase Case(std::string key, T value, std::string valueText) {
    return {key, std::move(valueText),
            [key, value](ISaveSystem& s) { s.SetValue(key, value, SaveMode::Force); },
            [key, value](const ISaveSystem& s) {
                EXPECT_EQ(s.GetValue<T>(key, T{}), value) << key;
                EXPECT_EQ(s.GetValue<T>(key), value) << key;
            }};
}

}  // namespace

using SaveValuesTest = SaveStoreTest;

TEST_F(SaveValuesTest, EveryValueKindSurvivesARestart) {
    const std::vector<ValueCase> cases = {
        Case("int", 150, "150"),
        Case("negative", -42, "-42"),
        Case("intMax", std::numeric_limits<int>::max(), "2147483647"),
        Case("intMin", std::numeric_limits<int>::min(), "-2147483648"),
        Case("true", true, "true"),
        Case("false", false, "false"),
        Case<std::string>("text", "abc", "\"abc\""),
        Case<std::string>("emptyText", "", "\"\""),
        Case<std::string>("escapes", "q\"b\\s/\n\t\x01", R"("q\"b\\s/\n\t\u0001")"),
        Case<std::string>("utf8", "caf\xc3\xa9 \xe6\x97\xa5", "\"caf\xc3\xa9 \xe6\x97\xa5\""),
        Case("strings", Strings{"Soil", "bone", ""}, R"(["Soil","bone",""])"),
        Case("noStrings", Strings{}, "[]"),
        Case("stacks", Stacks{{"soil", 0}, {"vase", 3}},
             R"([{"Item1":"soil","Item2":0},{"Item1":"vase","Item2":3}])"),
        Case("counts", Counts{{"zeta", 2}, {"alpha", 1}}, R"({"zeta":2,"alpha":1})"),
        Case("noCounts", Counts{}, "{}"),
        Case("phases", Phases{{"tutorial", Phase::Second}, {"money", Phase::Money}},
             R"({"tutorial":1,"money":7})"),
        Case("phase", Phase::Money, "7"),
        Case("grid", SampleGrid(), "[[false,true,false],[false,false,true]]"),
        Case("emptyGrid", BoolGrid{}, "[]"),
        Case("jagged", Jagged{{true}, {false, true}}, "[[true],[false,true]]"),
        Case("bytes", Bytes{0x00, 0xff, 0x10, 0x80}, "\"AP8QgA==\""),
        Case("noBytes", Bytes{}, "\"\""),
    };
    {
        // The inner scope destroys this store before the file is read and before the second store
        // opens it.
        SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
        for (const auto& c : cases) c.set(store);
    }
    const auto file = ReadJson();
    // Walks the file's members in step with the cases, so this checks order as well as content.
    auto member = file.begin();
    for (const auto& c : cases) {
        ASSERT_NE(member, file.end());
        EXPECT_EQ(member.key(), c.key) << "insertion order";
        EXPECT_EQ(member->get<std::string>(), c.valueText) << c.key;
        ++member;
        // The file also holds members that are no case of this table. On reaching _timestamp the
        // walk steps over it and the member after it, so one more member must follow _timestamp.
        if (member != file.end() && member.key() == "_timestamp") std::advance(member, 2);
    }
    SaveSystemJson store("SaveData", true, 1.0f, true, nullptr);
    for (const auto& c : cases) c.check(store);
}

TEST_F(SaveValuesTest, TextIsEncodedTwiceInTheFile) {
    SaveSystemJson store("SaveData", false, nullptr);
    // The value text of a"b is "a\"b" with its quotes; writing that as a string member escapes
    // each quote and backslash again, giving "\"a\\\"b\"".
    store.SetValue("name", "a\"b", SaveMode::Force);
    const std::string text = Read();
    EXPECT_NE(text.find(R"("name":"\"a\\\"b\"")"), std::string::npos) << text;
}

TEST_F(SaveValuesTest, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
    Counts counts{{"b", 1}, {"a", 2}};
    counts["c"] = 3;
    // Setting an existing key keeps its place: b stays first with 4, and removing a leaves c
    // behind it.
    counts.Set("b", 4);
    counts.Remove("a");
    EXPECT_EQ(ISaveSystem::ToValueText(counts), R"({"b":4,"c":3})");
}

// Default-valued reads never throw on a stored text: any text that is not JSON of the
// requested kind gives the default, so a damaged or foreign entry cannot stop the game.
TEST_F(SaveValuesTest, UnreadableTextGivesTheDefault) {
    // This local type hides the Case function template above within the test.
    struct Case {
        std::string stored;  // value text as held in the file
        std::function<bool(const ISaveSystem&)> readsDefault;
    };
    const auto intDefault = [](const ISaveSystem& s) { return s.GetValue("k", -7) == -7; };
    // Reads with both defaults, since a read that gave a fixed true or false would match one of
    // them by chance.
    const auto boolDefault = [](const ISaveSystem& s) {
        return s.GetValue("k", true) && !s.GetValue("k", false);
    };
    const auto textDefault = [](const ISaveSystem& s) { return s.GetValue<std::string>("k", "d") == "d"; };
    const auto listDefault = [](const ISaveSystem& s) {
        return s.GetValue("k", Strings{"d"}) == Strings{"d"};
    };
    const auto gridDefault = [](const ISaveSystem& s) {
        return s.GetValue("k", SampleGrid()) == SampleGrid();
    };
    const auto bytesDefault = [](const ISaveSystem& s) { return s.GetValue("k", Bytes{1}) == Bytes{1}; };
    const auto stacksDefault = [](const ISaveSystem& s) {
        return s.GetValue("k", Stacks{{"d", 1}}).size() == 1;
    };
    const auto enumDefault = [](const ISaveSystem& s) {
        return s.GetValue("k", Phase::Money) == Phase::Money;
    };
    // Each text is rejected as a whole: one wrong element spoils a list, and rows of unequal
    // length cannot fill a grid. 2147483648 is one past the largest int, and 150.0 is a JSON float
    // even though its value is whole.
    const Case cases[] = {
        {"\"150\"", intDefault},
        {"1.5", intDefault},
        {"150.0", intDefault},
        {"2147483648", intDefault},
        {"-2147483649", intDefault},
        {"true", intDefault},
        {"null", intDefault},
        {"not json", intDefault},
        {"1", boolDefault},
        {"\"true\"", boolDefault},
        {"null", boolDefault},
        {"150", textDefault},
        {"null", textDefault},
        {"[\"a\",1]", listDefault},
        {"[\"a\",null]", listDefault},
        {"\"a\"", listDefault},
        {"[[true],[true,false]]", gridDefault},
        {"[true]", gridDefault},
        {"\"not base64\"", bytesDefault},
        {"[1,2]", bytesDefault},
        {"[{\"Item1\":\"a\"}]", stacksDefault},
        {"[{\"Item1\":1,\"Item2\":2}]", stacksDefault},
        {"\"Money\"", enumDefault},
        {"{", enumDefault},
    };
    for (const Case& c : cases) {
        // Dumping the text as a string member keeps the file itself valid JSON, so only the entry
        // under k is unreadable.
        Write(nlohmann::ordered_json{{"k", c.stored}}.dump());
        SaveSystemJson store("SaveData", false, nullptr);
        EXPECT_TRUE(c.readsDefault(store)) << c.stored;
    }
}

// Ints read as the JSON reader reads them, whatever shortcut plain decimals take.
TEST_F(SaveValuesTest, IntegerTextsReadAsJsonIntegers) {
    // Reference reading by the JSON library, with -99 for whatever is not an int; no text in the
    // list stands for -99. Parsing with exceptions off gives a discarded value for bad text, which
    // is no number: 007 and +1 end as -99, while " 5" gives 5 because JSON allows surrounding
    // whitespace.
    const auto asJson = [](const std::string& text) -> int {
        const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (!json.is_number_integer() && !json.is_number_unsigned()) return -99;
        if (json.is_number_unsigned())
            return json.get<std::uint64_t>() <= 2147483647u ? static_cast<int>(json.get<std::uint64_t>())
                                                            : -99;
        // Negative numbers arrive here as signed 64-bit values: -2147483648 still fits an int,
        // -2147483649 does not and gives -99.
        const auto v = json.get<std::int64_t>();
        return std::in_range<int>(v) ? static_cast<int>(v) : -99;
    };
    for (const std::string text :
         {"0",          "-0",          "7",           "-7",  "42",     "2147483647", "-2147483648",
          "2147483648", "-2147483649", "99999999999", "007", "00",     "-01",        "-",
          "",           "+1",          " 5",          "5 ",  "\t-3\n", "12abc",      "1e2",
          "1.0",        "0x10",        "-0.0"}) {
        Write(nlohmann::ordered_json{{"k", text}}.dump());
        SaveSystemJson store("SaveData", false, nullptr);
        // The default is the same -99, so a text both sides reject compares equal.
        EXPECT_EQ(store.GetValue("k", -99), asJson(text)) << '"' << text << '"';
    }
}

TEST_F(SaveValuesTest, ReadWithoutDefaultThrowsForUnreadableOrNull) {
    // Plants one entry, opens a new store on it and returns the probe's result; an exception from
    // the probe passes through to the caller.
    const auto read = [this](const std::string& stored, auto probe) {
        Write(nlohmann::ordered_json{{"k", stored}}.dump());
        SaveSystemJson store("SaveData", false, nullptr);
        return probe(store);
    };
    const auto readText = [](const ISaveSystem& s) { return s.GetValue<std::string>("k"); };
    const auto readList = [](const ISaveSystem& s) { return s.GetValue<Strings>("k").size(); };
    EXPECT_THROW(read("150", readText), SaveValueError);
    EXPECT_THROW(read("not json", readText), SaveValueError);
    EXPECT_THROW(read("[1]", readList), SaveValueError);
    // Caught by hand because the message is checked too; ADD_FAILURE reports the case where
    // nothing was thrown.
    try {
        read("null", readText);
        ADD_FAILURE() << "null accepted";
    } catch (const SaveValueError& e) {
        EXPECT_STREQ(
            e.what(),
            "Trying to get value of type std::string from save system. The saved value and default value "
            "was null");
    }
    try {
        read("null", [](const ISaveSystem& s) { return s.GetValue<Counts>("k").size(); });
        ADD_FAILURE() << "null accepted";
    } catch (const SaveValueError& e) {
        EXPECT_STREQ(
            e.what(),
            "Trying to get value of type Quorvanta::Lite::Utils::OrderedDictionary<std::string, int> from "
            "save system. The saved value and default value was null");
    }
    // Value kinds that cannot be null fall back to their zero value instead.
    EXPECT_EQ(read("\"x\"", [](const ISaveSystem& s) { return s.GetValue<int>("k"); }), 0);
    // A stored null gives the enumerator with value 0, which is First.
    EXPECT_EQ(read("null", [](const ISaveSystem& s) { return s.GetValue<Phase>("k"); }), Phase::First);
}

// An absent key is not an error: the result is an empty value, whereas a stored null throws for
// std::string.
TEST_F(SaveValuesTest, ReadWithoutDefaultOfAbsentKeyIsEmpty) {
    SaveSystemJson store("SaveData", false, nullptr);
    EXPECT_EQ(store.GetValue<std::string>("missing"), "");
    EXPECT_TRUE(store.GetValue<Bytes>("missing").empty());
}

TEST_F(SaveValuesTest, TypeNamesAreReadable) {
    EXPECT_EQ(SaveValueTraits<Strings>::TypeName(), "std::vector<std::string>");
    EXPECT_EQ(SaveValueTraits<Stacks>::TypeName(), "std::vector<std::pair<std::string, int>>");
    EXPECT_EQ(SaveValueTraits<BoolGrid>::TypeName(), "Quorvanta::Lite::Utils::Array2D<bool>");
    EXPECT_EQ(SaveValueTraits<Bytes>::TypeName(), "std::vector<std::uint8_t>");
    // Names nest through the template arguments, and the enum's unnamed namespace is expected to
    // appear as {anonymous}.
    EXPECT_EQ(SaveValueTraits<Phases>::TypeName(),
              "Quorvanta::Lite::Utils::OrderedDictionary<std::string, {anonymous}::Phase>");
}

// The byte ff cannot occur in UTF-8. It comes back as U+FFFD, the bytes ef bf bd, so the text read
// differs from the text set.
TEST_F(SaveValuesTest, InvalidUtf8TextIsStoredAsReplacementCharacter) {
    SaveSystemJson store("SaveData", false, nullptr);
    store.SetValue<std::string>("k", "a\xff", SaveMode::Force);
    // A second store has to take the text from the file, so this checks what was saved.
    SaveSystemJson again("SaveData", false, nullptr);
    EXPECT_EQ(again.GetValue<std::string>("k", ""), "a\xef\xbf\xbd");
}
