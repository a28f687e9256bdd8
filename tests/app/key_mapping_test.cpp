/*
 * Checks the table from SDL key codes to the engine's keys, first with chosen codes on both sides
 * of what is mapped, then by comparing all letters and digits with the engine's own key names.
 */
#include <gtest/gtest.h>

#include "app/frontend/key_mapping.hpp"

using app::frontend::MapSdlKey;
using engine::KeyCode;
namespace key = app::frontend::sdl_key;

namespace {

// The slash, backtick and brace sit right beside the digits and lower-case letters in ASCII, so
// they catch a range check that is off by one. Keys without a character carry a scancode combined
// with the mask.
TEST(KeyMapping, GameKeysMapAndOthersAreNone) {
    struct Case {
        int32_t sdl;
        KeyCode expected;
    } cases[] = {
        {'a', KeyCode::A},
        {'u', KeyCode::U},
        {'z', KeyCode::Z},
        {'0', KeyCode::Alpha0},
        {'5', KeyCode::Alpha5},
        {'9', KeyCode::Alpha9},
        {key::kSpace, KeyCode::Space},
        {key::kEscape, KeyCode::Escape},
        {key::kReturn, KeyCode::Return},
        {key::kLeft, KeyCode::LeftArrow},
        {key::kRight, KeyCode::RightArrow},
        {key::kUp, KeyCode::UpArrow},
        {key::kDown, KeyCode::DownArrow},
        {'A', KeyCode::None},  // SDL reports letters lower case
        {'/', KeyCode::None},
        {'`', KeyCode::None},
        {'{', KeyCode::None},
        {58 | key::kScancodeMask, KeyCode::None},  // F1
        {83 | key::kScancodeMask, KeyCode::None},  // num lock, next to the arrows
        {0, KeyCode::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(MapSdlKey(c.sdl), c.expected);
    }
}

TEST(KeyMapping, AgreesWithTheEnginesKeyNames) {
    // Every letter and digit lands on the key content names the same way.
    for (char c = 'a'; c <= 'z'; ++c)
        EXPECT_EQ(MapSdlKey(c), engine::Input::FromName(std::string(1, c))) << c;
    // The name looked up is a string of just that one character.
    for (char c = '0'; c <= '9'; ++c)
        EXPECT_EQ(MapSdlKey(c), engine::Input::FromName(std::string(1, c))) << c;
}

}  // namespace
