/*
 * Checks how marked-up text is split into runs of text and sprites, each with its own colour. A
 * table pairs inputs with the runs they must give, covering valid tags as well as malformed ones
 * that have to survive as plain text. Separate tests cover the visible text, very long input and
 * random input. Small helper functions build the expected runs, and the PrintTo overloads keep
 * failure messages readable.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/math/color.hpp"
#include "engine/ui/rich_text.hpp"

namespace engine {
// Readable failure output for run tables.
void PrintTo(const RichTextRun& run, std::ostream* os) {
    // GoogleTest finds this overload through the namespace of its argument, so it has to live in
    // engine beside RichTextRun.
    if (run.kind == RichTextRunKind::Text)
        *os << "Text(\"" << run.text << "\")";
    else
        *os << "Sprite(" << run.spriteIndex << ", \"" << run.spriteName << "\", \"" << run.spriteAsset
            << "\")";
    *os << "@(" << run.color.r << "," << run.color.g << "," << run.color.b << "," << run.color.a << ")";
}
}  // namespace engine

using namespace engine;

namespace {

// The colour in force outside any colour tag. Because it is white, a white colour tag changes
// nothing and the text around it can merge into one run.
const Color kBase = Color::white();
const Color kRed = Color::red();

RichTextRun Text(std::string text, Color color = kBase) {
    RichTextRun run;
    run.text = std::move(text);
    run.color = color;
    return run;
}

RichTextRun SpriteIndex(int index, Color color = kBase) {
    RichTextRun run;
    run.kind = RichTextRunKind::Sprite;
    run.spriteIndex = index;
    run.color = color;
    return run;
}

RichTextRun SpriteName(std::string name, Color color = kBase) {
    RichTextRun run;
    run.kind = RichTextRunKind::Sprite;
    run.spriteName = std::move(name);
    run.color = color;
    return run;
}

struct ParseCase {
    // Becomes part of the test name, so GoogleTest needs it to be unique in the table and made of
    // letters, digits or underscores.
    const char* label;
    std::string input;
    std::vector<RichTextRun> runs;
};

// Without this GoogleTest would describe a failing case by the raw bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.label;
}

class RichTextParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParsing, SplitsIntoRuns) {
    EXPECT_EQ(ParseRichText(GetParam().input, kBase), GetParam().runs);
}

// Takes the run by value so that it can wrap the temporary returned by another helper. It serves
// the form where a quoted value after the equals sign names a sprite set and the index comes
// separately.
RichTextRun WithAsset(RichTextRun run, std::string asset) {
    run.spriteAsset = std::move(asset);
    return run;
}

// Colours nest: in NestedColours, c is red again once green closes, and d is back to the base
// colour. Neighbouring text of one colour forms a single run, so a dropped stray close tag leaves
// "ab" whole. An index of nine digits is accepted, while one of ten turns the tag into text, even
// though 1234567890 would fit a 32-bit int. A new '<' inside an unfinished tag starts afresh, so
// BracketInsideRestarts gives the text "<color=red" followed by sprite 0.
INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParsing,
    ::testing::Values(
        ParseCase{"Empty", "", {}}, ParseCase{"Plain", "250", {Text("250")}},
        ParseCase{"PriceLabel", "<sprite=0> 250", {SpriteIndex(0), Text(" 250")}},
        ParseCase{"IndexAttribute", "<sprite index=0> 40", {SpriteIndex(0), Text(" 40")}},
        ParseCase{"QuotedName", "<sprite name=\"dirt\"> 3/5", {SpriteName("dirt"), Text(" 3/5")}},
        ParseCase{"BareName", "<sprite name=dirt>", {SpriteName("dirt")}},
        ParseCase{"TagCaseIgnored", "<SPRITE INDEX=2>", {SpriteIndex(2)}},
        ParseCase{"NamedSet", "<sprite=\"Icons\" index=3>", {WithAsset(SpriteIndex(3), "Icons")}},
        ParseCase{"BigIndex", "<sprite=123456789>", {SpriteIndex(123456789)}},
        ParseCase{"TwoSprites", "<sprite=1><sprite=2>", {SpriteIndex(1), SpriteIndex(2)}},
        ParseCase{"Colour", "a<color=#FF0000>b</color>c", {Text("a"), Text("b", kRed), Text("c")}},
        ParseCase{"ShortColour", "<color=#F00>b", {Text("b", kRed)}},
        ParseCase{"NamedColour", "<color=red>b</color>", {Text("b", kRed)}},
        ParseCase{"QuotedColour", "<color=\"#FF0000\">b", {Text("b", kRed)}},
        ParseCase{"NestedColours",
                  "<color=red>a<color=#00FF00>b</color>c</color>d",
                  {Text("a", kRed), Text("b", Color::green()), Text("c", kRed), Text("d")}},
        ParseCase{"SpriteTakesColour", "<color=red><sprite=0></color>", {SpriteIndex(0, kRed)}},
        ParseCase{"UnclosedColourRunsToEnd", "<color=red>abc", {Text("abc", kRed)}},
        ParseCase{"StrayCloseDropped", "a</color>b", {Text("ab")}},
        ParseCase{"SameColourRunsMerge", "<color=white>a</color>b", {Text("ab")}},
        // Malformed or unknown tags stay as literal text.
        ParseCase{"UnknownTag", "<b>bold</b>", {Text("<b>bold</b>")}},
        ParseCase{"NoCloseBracket", "<sprite=0 250", {Text("<sprite=0 250")}},
        ParseCase{"LoneBrackets", "<>< >>", {Text("<>< >>")}},
        ParseCase{"SpriteWithoutIndex", "<sprite>", {Text("<sprite>")}},
        ParseCase{"SpriteEmptyIndex", "<sprite=>", {Text("<sprite=>")}},
        ParseCase{"IndexTooLong", "<sprite index=1234567890>", {Text("<sprite index=1234567890>")}},
        ParseCase{"IndexNotANumber", "<sprite index=x>", {Text("<sprite index=x>")}},
        ParseCase{"EmptyName", "<sprite name=\"\">", {Text("<sprite name=\"\">")}},
        ParseCase{"UnterminatedQuote", "<sprite name=\"dirt>x", {Text("<sprite name=\"dirt>x")}},
        ParseCase{"AttributeWithoutValue", "<sprite index>", {Text("<sprite index>")}},
        ParseCase{"OtherWordStartingWithSprite", "<sprites=1>", {Text("<sprites=1>")}},
        ParseCase{"BadColour", "<color=#GG0000>x", {Text("<color=#GG0000>x")}},
        ParseCase{"EmptyColour", "<color=>x", {Text("<color=>x")}},
        ParseCase{"CloseWithJunk", "</color x>", {Text("</color x>")}},
        ParseCase{"BracketInsideRestarts", "<color=red<sprite=0>", {Text("<color=red"), SpriteIndex(0)}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RichText, NegativeSpriteIndexIsASetName) {
    // "<sprite=-1>" names a sprite set "-1" without saying which sprite: not a sprite tag.
    EXPECT_EQ(ParseRichText("<sprite=-1>"), std::vector<RichTextRun>{Text("<sprite=-1>")});
}

TEST(RichText, VisibleTextDropsTagsAndSprites) {
    // Text runs are joined whatever their colour: " 3/" in the base colour and the red "5" give "
    // 3/5", and the sprite adds nothing.
    EXPECT_EQ(RichTextVisibleText(ParseRichText("<sprite name=\"dirt\"> 3/<color=red>5</color>")), " 3/5");
}

TEST(RichText, LongRunsOfBracketsParseInBoundedTime) {
    // A bracket never followed by '>' must not make every later character rescan the rest.
    const std::string opens(200000, '<');
    // Scanning to the end from each of the 200000 brackets would cost about 20 billion steps.
    const auto runs = ParseRichText(opens);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text.size(), opens.size());
    // A value of 100000 '#' characters is no colour, so the whole tag stays as text and the
    // visible text equals the input.
    const std::string longTag = "<color=" + std::string(100000, '#') + ">x";
    EXPECT_EQ(RichTextVisibleText(ParseRichText(longTag)), longTag);
}

TEST(RichText, RandomInputNeverLosesOrInventsPlainCharacters) {
    // Fuzz-style: every character of a tag-free input survives; random tag soup always ends.
    std::mt19937 rng(1234);
    // Weighted towards brackets, quotes and the letters of the tag names, so that random strings
    // come close to real tags. The generator's seed is fixed, so a failing round fails again on
    // the next run.
    const std::string alphabet = "<>/=\"' #0123456789abcdefFspritenamcolorindex";
    for (int round = 0; round < 2000; ++round) {
        std::string input;
        const int length = static_cast<int>(rng() % 64);
        for (int i = 0; i < length; ++i) input += alphabet[rng() % alphabet.size()];
        const auto runs = ParseRichText(input);
        size_t textChars = 0;
        for (const auto& run : runs) {
            if (run.kind == RichTextRunKind::Text) {
                // Where a tag has no text beside it, the parser must leave the run out and not
                // emit an empty one.
                EXPECT_FALSE(run.text.empty());
                textChars += run.text.size();
            } else {
                // A sprite run has to say which sprite it means, by an index of zero or more or by
                // a name.
                EXPECT_TRUE(run.spriteIndex >= 0 || !run.spriteName.empty()) << input;
            }
        }
        // Parsing can only take tag characters away, so the text runs together are never longer
        // than the input.
        EXPECT_LE(textChars, input.size()) << input;
        // A tag has to open with '<', so without one the input must come back unchanged, stray '>'
        // and quotes included.
        if (input.find('<') == std::string::npos) {
            EXPECT_EQ(RichTextVisibleText(runs), input);
        }
    }
}

}  // namespace
