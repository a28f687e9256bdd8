/*
 * Checks the text format that maps sprite names to rectangles in an atlas image. Parse reads one
 * entry per line and gathers complaints in an optional error list, and the Find methods then look
 * up by name, by index or by both. The last test reads the atlas in the content directory and
 * looks for the icons it has to hold.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/frontend/sprite_atlas.hpp"

using namespace app::frontend;

namespace {

TEST(SpriteAtlas, FindsSpritesByNameAliasAndIndex) {
    // A sprite line is a name, x, y, width and height. An alias gives a sprite a second name, and
    // an index gives it a number. Comments and blank lines are skipped.
    const SpriteAtlas atlas = SpriteAtlas::Parse(
        "# comment\n"
        "coin 0 0 64 64\n"
        "\n"
        "backpack 64 0 64 32\n"
        "alias dirt backpack\n"
        "index 0 coin\n"
        "index 3 missing\n");
    EXPECT_EQ(atlas.Find("coin"), (SpriteRect{0, 0, 64, 64}));
    EXPECT_EQ(atlas.Find("dirt"), (SpriteRect{64, 0, 64, 32}));
    EXPECT_EQ(atlas.FindIndex(0), atlas.Find("coin"));
    EXPECT_FALSE(atlas.FindIndex(3));  // an index naming no sprite
    EXPECT_FALSE(atlas.FindIndex(1));
    EXPECT_FALSE(atlas.Find("Coin"));  // names are exact
    // FindRun goes by the name when there is one, so the index of -1 does no harm, and by the
    // index when the name is empty.
    EXPECT_EQ(atlas.FindRun("dirt", -1), atlas.Find("backpack"));
    EXPECT_EQ(atlas.FindRun("", 0), atlas.Find("coin"));
}

TEST(SpriteAtlas, BadLinesAreNamedAndSkipped) {
    std::vector<std::string> errors;
    // One good line and five bad ones: too few numbers, a zero width, a number too many, an alias
    // to an unknown sprite and a negative index.
    const SpriteAtlas atlas = SpriteAtlas::Parse(
        "coin 0 0 64 64\n"
        "short 1 2 3\n"
        "flat 0 0 0 10\n"
        "extra 0 0 4 4 9\n"
        "alias ghost nothing\n"
        "index -1 coin\n",
        &errors);
    EXPECT_TRUE(atlas.Find("coin"));
    for (const char* name : {"short", "flat", "extra", "ghost"}) EXPECT_FALSE(atlas.Find(name)) << name;
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0].rfind("line 2:", 0), 0u) << errors[0];
    EXPECT_EQ(errors[4], "alias ghost: no sprite nothing");
}

TEST(SpriteAtlas, TheShippedAtlasHasEveryIconTheContentNames) {
    std::ifstream in(TROWEL_SOURCE_CONTENT_DIR "/Sprites/HudIcons.atlas");
    ASSERT_TRUE(in) << "content/Sprites/HudIcons.atlas";
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> errors;
    // Passing the error list makes a skipped line in the file fail the test instead of going
    // unnoticed.
    const SpriteAtlas atlas = SpriteAtlas::Parse(text.str(), &errors);
    EXPECT_TRUE(errors.empty());
    // Money (index 0) and the backpack ("dirt") are different pictures.
    ASSERT_TRUE(atlas.FindIndex(0) && atlas.Find("dirt"));
    EXPECT_NE(atlas.FindIndex(0), atlas.Find("dirt"));
    for (const char* name :
         {"icon_speed", "icon_action", "icon_capacity", "soil",          "key",          "lock",
          "VasePiece",  "BonePiece",   "GoldCoin",      "StatuePiece",   "SkullPiece",   "Can",
          "Bottle",     "Boot",        "pip_on",        "pip_off",       "cross",        "sign_dig",
          "sign_clean", "sign_shelf",  "sign_museum",   "sign_upgrades", "sign_collect", "sign_exit"})
        EXPECT_TRUE(atlas.Find(name)) << name;
}

}  // namespace
