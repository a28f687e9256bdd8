/*
 * Checks the HUD's layout arithmetic on plain rectangles, with no window or renderer. Most tests
 * run a table of cases through one function and then also check what must hold for every answer,
 * such as no overlap and nothing off screen, using Moved and OnScreen. The last test feeds the
 * levels' own JSON through Child and Place to get real rectangles, then through PromptShift in
 * several window shapes. Coordinates are pixels with y growing downwards, so a positive shift
 * moves a box down.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/frontend/hud_layout.hpp"

using namespace app::frontend;
using engine::Vector2;

namespace {

ScreenRect Moved(const ScreenRect& r, Vector2 by) {
    return {r.x + by.x, r.y + by.y, r.width, r.height};
}

// Edges count as inside: a box flush with the window's border is still on screen.
bool OnScreen(const ScreenRect& r, Vector2 screen) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.x && r.y + r.height <= screen.y;
}

// The enclosing box takes each side from whichever box reaches furthest: the right edge is 10 + 5
// = 15 from the first and the bottom is 30 + 2 = 32 from the second. An empty list gives a box of
// no width.
TEST(HudLayout, OverlapNeedsSharedAreaAndEnclosingHoldsEveryBox) {
    const ScreenRect a{0, 0, 10, 10};
    EXPECT_TRUE(Overlap(a, {9, 9, 5, 5}));
    EXPECT_FALSE(Overlap(a, {10, 0, 5, 5}));  // touching edges
    EXPECT_FALSE(Overlap(a, {0, 20, 5, 5}));
    const ScreenRect all = Enclosing({{10, 20, 5, 5}, {0, 30, 2, 2}, {4, 0, 1, 1}});
    EXPECT_EQ(all.x, 0);
    EXPECT_EQ(all.y, 0);
    EXPECT_EQ(all.width, 15);
    EXPECT_EQ(all.height, 32);
    EXPECT_EQ(Enclosing({}).width, 0);
}

// The prompt spans y 10 to 60. The panel at 65 doesn't touch it, but the gap of 5 is under the
// margin of 8, so the prompt must still move. Going up would leave its top at 65 - 8 - 50 = 7,
// nearer the window's edge than the margin, and the case expects it below at 173 instead. With the
// tall panel, above would start at -18 and below would end at 598 of 600, again inside the margin,
// so the prompt hides.
TEST(HudLayout, ThePromptStepsAsideForOpenPanelsOrWaitsHidden) {
    const Vector2 screen{1000, 600};
    const float margin = 8;
    const ScreenRect prompt{300, 10, 400, 50};
    struct Case {
        const char* label;
        std::vector<ScreenRect> panels;
        std::optional<float> dy;  // empty: hidden
    } cases[] = {
        {"no panel open", {}, 0.0f},
        {"a panel clear of it", {{300, 200, 400, 300}}, 0.0f},
        {"a panel beside it, within the margin", {{300, 65, 400, 100}}, 65 + 100 + margin - 10},
        {"a panel reaching the top: below it", {{200, 0, 600, 300}}, 300 + margin - 10},
        {"a tall panel, no room above or below", {{200, 40, 600, 500}}, std::nullopt},
        {"two panels: below both", {{0, 0, 400, 200}, {600, 100, 400, 200}}, 300 + margin - 10},
        {"the screen full of panel", {{0, 0, 1000, 560}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<Vector2> shift = PromptShift(prompt, c.panels, screen, margin);
        // Both must agree on hidden or shown before either value is read; a hidden case has no
        // shift to check further.
        ASSERT_EQ(shift.has_value(), c.dy.has_value());
        if (!shift) continue;
        EXPECT_EQ(shift->x, 0);
        EXPECT_NEAR(shift->y, *c.dy, 1e-3f);
        const ScreenRect at = Moved(prompt, *shift);
        EXPECT_TRUE(OnScreen(at, screen));
        // Checked against each panel, since stepping clear of one could land the prompt on
        // another.
        for (const ScreenRect& panel : c.panels) EXPECT_FALSE(Overlap(at, panel));
    }
    // A prompt lower down, under a panel with room above it, goes up: the shorter way.
    const std::optional<Vector2> up =
        PromptShift({300, 300, 400, 50}, {{200, 200, 600, 300}}, screen, margin);
    ASSERT_TRUE(up);
    // Up puts the top at 200 - 8 - 50 = 142, a move of 158, while going below the panel would take
    // 508 - 300 = 208.
    EXPECT_NEAR(up->y, 200 - margin - 50 - 300, 1e-3f);
}

// A drop can lead to a second one. The sign at y 70 to 90 lies under the text that ends at 90, so
// it moves to 92, where its lower edge at 112 meets the text at 95 to 115. It ends at 115 + 2 =
// 117, a drop of 47. The gap of 2 is only added below a text: a sign touching one from the side
// stays put.
TEST(HudLayout, SignsMoveDownFromUnderTheHudText) {
    const std::vector<ScreenRect> text = {{0, 0, 200, 40}, {300, 60, 400, 30}, {300, 95, 100, 20}};
    struct Case {
        const char* label;
        ScreenRect sign;
        float drop;
    } cases[] = {
        {"clear of every text", {500, 200, 100, 40}, 0},
        {"under one text", {50, 20, 100, 40}, 40 + 2 - 20},
        {"under one, then onto the next below it", {320, 70, 60, 20}, 115 + 2 - 70},
        {"beside a text, touching it", {200, 0, 50, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const float drop = SignDrop(c.sign, text, 2);
        EXPECT_NEAR(drop, c.drop, 1e-3f);
        for (const ScreenRect& t : text) EXPECT_FALSE(Overlap(Moved(c.sign, {0, drop}), t));
    }
}

// The first box that holds the point and doesn't let presses through decides, so the order of the
// list matters. At (200, 320) the text is skipped and the panel's face, index 3, takes the press.
// A locked button still uses up its press instead of passing it to the face beneath. Index -1
// means no box was hit.
TEST(HudLayout, PressesGoToWhatLiesOnTopAndTheJoystickGetsTheRest) {
    // Top first: a button on a panel, a locked button, text over the panel, the panel's face.
    const std::vector<HitBox> boxes = {
        {{100, 100, 50, 30}, HitKind::Button},
        {{100, 200, 50, 30}, HitKind::LockedButton},
        {{0, 300, 400, 40}, HitKind::PassesThrough},
        {{0, 0, 400, 400}, HitKind::Face},
    };
    struct Case {
        const char* label;
        Vector2 point;
        PressTaker taker;
        int box;
    } cases[] = {
        {"a live button", {120, 110}, PressTaker::Button, 0},
        {"a button that cannot be pressed: refused", {120, 210}, PressTaker::RefusedButton, 1},
        {"text on the panel: the panel's", {200, 320}, PressTaker::Face, 3},
        {"the panel's face, in the stick's half", {300, 390}, PressTaker::Face, 3},
        {"beside the panel", {500, 390}, PressTaker::Joystick, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PressOutcome outcome = TakePress(c.point, boxes);
        EXPECT_EQ(outcome.taker, c.taker);
        EXPECT_EQ(outcome.box, c.box);
    }
    EXPECT_EQ(TakePress({5, 5}, {}).taker, PressTaker::Joystick);
}

TEST(HudLayout, ANarrowWindowStacksTheTopBandAndADesktopOneKeepsIt) {
    // The level's HUD at 1280 x 720 and at a phone's 390 x 844 (scale 0.54).
    auto band = [](float s, float width) {
        // The number after the column is the width a piece needs once stacked, which can be less
        // than its rectangle's. The centre pieces leave it out and keep their own width.
        return std::vector<TopPiece>{
            {{20 * s, 32 * s, 220 * s, 36 * s}, TopColumn::Left, 60},             // money
            {{20 * s, 77 * s, 220 * s, 36 * s}, TopColumn::Left, 70},             // backpack
            {{width - 210 * s, 20 * s, 200 * s, 40 * s}, TopColumn::Right, 90},   // level name
            {{width / 2 - 320 * s, 10 * s, 640 * s, 52 * s}, TopColumn::Centre},  // prompt
            {{width / 2 - 280 * s, 65 * s, 560 * s, 34 * s}, TopColumn::Centre},  // goal line
        };
    };
    // Crowding depends on the room left, not on the scale. At 844 wide the left pieces end near
    // 130 and the prompt starts near 249. At 390 wide the same prompt starts near 22 and runs over
    // the money.
    EXPECT_FALSE(TopBandCrowded(band(1, 1280)));
    EXPECT_FALSE(TopBandCrowded(band(0.54f, 844)));
    std::vector<TopPiece> phone = band(0.54f, 390);
    ASSERT_TRUE(TopBandCrowded(phone));
    phone[3].neededHeight = 40;  // the prompt's text wraps onto a second line
    const Vector2 screen{390, 844};
    const ScreenRect corner{358, 8, 24, 24};
    const std::vector<ScreenRect> at = StackTopBand(phone, screen, 10, corner);
    ASSERT_EQ(at.size(), phone.size());
    // Each pair is compared once, so a new piece in the band is covered without further checks.
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_TRUE(OnScreen(at[i], screen)) << i;
        for (size_t j = i + 1; j < at.size(); ++j) EXPECT_FALSE(Overlap(at[i], at[j])) << i << " " << j;
    }
    // The counters and the name share the first row, the name clear of the corner button.
    EXPECT_NEAR(at[0].y + at[0].height / 2, at[2].y + at[2].height / 2, 1e-3f);
    EXPECT_NEAR(at[0].x, 10, 1e-3f);
    // The second counter starts after the edge gap of 10, the first one's needed width of 60 and
    // another gap of 10. It ends at 150, well short of the name, which spans 258 to 348.
    EXPECT_NEAR(at[1].x, 10 + 60 + 10, 1e-3f);
    EXPECT_NEAR(at[2].x + at[2].width, corner.x - 10, 1e-3f);
    EXPECT_FALSE(Overlap(at[2], corner));
    // The prompt below them, tall enough for its lines, the goal under it.
    EXPECT_GT(at[3].y, at[2].y + at[2].height);
    // The limit is 390 less a gap of 10 on both sides, 370, and the prompt needs only 345.6.
    EXPECT_NEAR(at[3].width, 640 * 0.54f, 1e-3f);  // its own width fits
    // Its scaled height is about 28, so the needed height of 40 wins.
    EXPECT_NEAR(at[3].height, 40, 1e-3f);
    EXPECT_NEAR(at[4].y, at[3].y + at[3].height + 10, 1e-3f);
    EXPECT_NEAR(at[4].width, 560 * 0.54f, 1e-3f);
    EXPECT_NEAR(at[4].x + at[4].width / 2, 195, 1e-3f);
    // A piece wider than the window shrinks to it.
    EXPECT_NEAR(NarrowWidth({0, 0, 500, 30}, screen, 10), 370, 1e-3f);
}

// In a window 340 wide the counters fill 10 to 160 and 170 to 320, so a name of 100 that must end
// at 330 can't share their row. No needed widths are given here, so the pieces' own widths count,
// and the empty corner rectangle takes no room from the row.
TEST(HudLayout, TheNameTakesARowOfItsOwnWhenTheCountersFillTheirs) {
    const std::vector<TopPiece> pieces = {
        {{0, 0, 150, 20}, TopColumn::Left},
        {{0, 0, 150, 20}, TopColumn::Left},
        {{250, 0, 100, 24}, TopColumn::Right},
    };
    const std::vector<ScreenRect> at = StackTopBand(pieces, {340, 600}, 10, {});
    EXPECT_NEAR(at[1].x, 170, 1e-3f);
    EXPECT_NEAR(at[2].y, 10 + 20 + 10, 1e-3f);  // the next row
    EXPECT_NEAR(at[2].x + at[2].width, 330, 1e-3f);
    // Counters too wide for one row flow onto the next.
    const std::vector<ScreenRect> flow = StackTopBand({pieces[0], pieces[1]}, {200, 600}, 10, {});
    // In a window 200 wide the second counter would end at 320, so it starts a new row at 10 + 20
    // + 10 = 40.
    EXPECT_NEAR(flow[1].x, 10, 1e-3f);
    EXPECT_NEAR(flow[1].y, 40, 1e-3f);
}

// Insets stay in pixels and are not scaled. The label sits 5 in from the left and right and 2 from
// the top and bottom, so in the new box it is 370 - 10 = 360 wide and 50 - 4 = 46 high; stretching
// it in proportion would give about 358.
TEST(HudLayout, PartsKeepTheirInsetsAsTheirPieceMovesAndGrows) {
    const ScreenRect from{100, 10, 300, 30}, to{10, 50, 370, 50};
    const ScreenRect label = Refit({105, 12, 290, 26}, from, to);
    EXPECT_NEAR(label.x, 15, 1e-3f);
    EXPECT_NEAR(label.y, 52, 1e-3f);
    EXPECT_NEAR(label.width, 360, 1e-3f);
    EXPECT_NEAR(label.height, 46, 1e-3f);
    const ScreenRect whole = Refit(from, from, to);
    EXPECT_EQ(whole.x, to.x);
    EXPECT_EQ(whole.width, to.width);
}

// Each space is the gap before the word of the same index, and the answer lists the words that
// begin a new line, leaving out the first. 30 + 5 + 40 = 75 fits a limit of 75 exactly. A space of
// 0 glues a word to the one before, so 20 + 40 stays together even though 60 is over the limit of
// 50.
TEST(HudLayout, LinesBreakAtSpacesToFitTheWidth) {
    struct Case {
        const char* label;
        std::vector<float> widths, spaces;
        float max;
        std::vector<size_t> starts;
    } cases[] = {
        {"all on one line", {30, 40, 20}, {0, 5, 5}, 200, {}},
        {"exactly full", {30, 40}, {0, 5}, 75, {}},
        {"one break", {30, 40, 20}, {0, 5, 5}, 80, {2}},
        {"a break after every word", {50, 50, 50}, {0, 5, 5}, 60, {1, 2}},
        {"an icon stuck to its number never starts a line", {20, 40, 30}, {0, 0, 5}, 50, {2}},
        {"a word wider than the line stands alone", {30, 200, 20}, {0, 5, 5}, 100, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(BreakLine(c.widths, c.spaces, c.max), c.starts);
    }
}

// The levels' own prompt and upgrade panel, in windows of several shapes: open or closed, the
// panel's title is never under the prompt, and the prompt stays on screen.
nlohmann::json Child(const nlohmann::json& parent, const std::string& name) {
    // An object without children is searched as an empty array. The match is returned as a copy,
    // so it doesn't depend on the temporary array.
    for (const nlohmann::json& c : parent.value("children", nlohmann::json::array()))
        if (c.at("name") == name) return c;
    // This marks the test failed but doesn't stop it; reading the empty object's components in
    // Place then throws.
    ADD_FAILURE() << "no child " << name;
    return nlohmann::json::object();
}

// Reads the layout from the object's first component, so that component must be the one holding
// the anchor, position and size. Fields the JSON leaves out take the fallbacks below.
ScreenRect Place(const nlohmann::json& object, Vector2 reference, Vector2 screen) {
    const nlohmann::json& f = object.at("components").at(0).at("fields");
    auto vec = [&](const char* key, Vector2 fallback) {
        if (!f.contains(key)) return fallback;
        return Vector2{f[key][0].get<float>(), f[key][1].get<float>()};
    };
    return PlaceUiElement(vec("anchor", {0.5f, 0.5f}), vec("screenPosition", {}), vec("size", {100, 30}),
                          reference, screen);
}

TEST(HudLayout, TheLevelsPromptNeverCoversTheUpgradePanelsTitle) {
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::ifstream file(std::string(TROWEL_SOURCE_CONTENT_DIR) + "/Scenes/Level" + std::to_string(level) +
                           ".json");
        ASSERT_TRUE(file);
        const nlohmann::json scene = nlohmann::json::parse(file);
        nlohmann::json hud;
        for (const nlohmann::json& o : scene.at("objects"))
            if (o.at("name") == "HUD") hud = o;
        // The value stays null unless an object named HUD was found, and the reads below would
        // throw on it.
        ASSERT_FALSE(hud.is_null());
        const nlohmann::json& ref = hud.at("components").at(0).at("fields").at("referenceResolution");
        const Vector2 reference{ref[0].get<float>(), ref[1].get<float>()};
        const nlohmann::json panel = Child(hud, "UpgradePanel"), tutorial = Child(hud, "Tutorial");
        for (const Vector2 screen : {Vector2{1280, 720}, Vector2{1280, 400}, Vector2{720, 1280},
                                     Vector2{900, 300}, Vector2{640, 360}}) {
            SCOPED_TRACE(std::to_string(screen.x) + " x " + std::to_string(screen.y));
            const ScreenRect board = Place(panel, reference, screen);
            // A child is placed against the whole window, as its parent is, not inside the
            // parent's rectangle.
            const ScreenRect title = Place(Child(panel, "Heading"), reference, screen);
            // The tutorial's box and its text move as one, so the shift is worked out for the box
            // around both.
            const ScreenRect prompt = Enclosing(
                {Place(tutorial, reference, screen), Place(Child(tutorial, "Prompt"), reference, screen)});
            const std::optional<Vector2> shift = PromptShift(prompt, {board}, screen, 8);
            // A hidden prompt can't cover the title, so that window shape has nothing more to
            // check.
            if (!shift) continue;
            const ScreenRect at = Moved(prompt, *shift);
            EXPECT_FALSE(Overlap(at, title));
            EXPECT_FALSE(Overlap(at, board));
            EXPECT_TRUE(OnScreen(at, screen));
        }
    }
}

}  // namespace
