/*
 * Drives the on-screen stick through presses, moves, releases and key states and reads back its
 * direction and knob. A press must land in the stick's part of the window before moves count;
 * until the release the drag sets the direction, and otherwise the held keys do. Pointer positions
 * are pixels with y down, while directions have y up and a length of at most 1.
 */
#include <gtest/gtest.h>

#include "app/frontend/joystick_input.hpp"

using app::frontend::JoystickInput;
using app::frontend::JoystickSettings;
using engine::Vector2;

namespace {

// 1000 × 800 window: the stick travels 0.1 × 800 = 80 px, the dead zone is 8 px.
const Vector2 kScreen{1000, 800};
// The first value puts the split at half the height, y 400.
const JoystickSettings kSettings{0.5f, 0.1f, 0.1f};

// The split line itself belongs to the stick: y 400 grabs and 399 doesn't. The move after a
// refused press checks that it leaves the direction at zero.
TEST(JoystickInput, OnlyPressesInTheLowerPartGrabTheStick) {
    struct Case {
        const char* label;
        Vector2 point;
        bool grabs;
    } cases[] = {
        {"bottom centre", {500, 700}, true},         {"lower edge of the split", {10, 400}, true},
        {"just above the split", {500, 399}, false}, {"top", {500, 20}, false},
        {"outside the window", {1200, 700}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JoystickInput stick(kSettings);
        EXPECT_EQ(stick.Press(c.point, kScreen), c.grabs);
        EXPECT_EQ(stick.dragging(), c.grabs);
        stick.Move(c.point + Vector2{80, 0});
        EXPECT_EQ(stick.direction(), c.grabs ? Vector2(1, 0) : Vector2());
    }
    JoystickInput stick(kSettings);
    EXPECT_FALSE(stick.Press({1, 1}, {0, 0}));  // a minimised window
}

// The direction is the drag over the travel of 80 px with y turned over. It isn't rescaled past
// the dead zone, so 9 px gives 9 / 80 at once. The knob follows the finger even inside the dead
// zone. The far drag is 500 px long and is cut to 80, a factor of 0.16, which puts the knob at
// (48, -64).
TEST(JoystickInput, DragMapsToADirectionWithDeadZoneAndClamp) {
    struct Case {
        const char* label;
        Vector2 drag;  // pixels from the press, y down
        Vector2 direction;
        Vector2 knob;  // from the base
    } cases[] = {
        {"no drag", {0, 0}, {0, 0}, {0, 0}},
        {"inside the dead zone", {5, -5}, {0, 0}, {5, -5}},
        {"just past the dead zone", {9, 0}, {9.0f / 80, 0}, {9, 0}},
        {"half way up", {0, -40}, {0, 0.5f}, {0, -40}},
        {"down is negative", {0, 60}, {0, -0.75f}, {0, 60}},
        {"full left", {-80, 0}, {-1, 0}, {-80, 0}},
        {"far beyond, diagonal", {300, -400}, {0.6f, 0.8f}, {48, -64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JoystickInput stick(kSettings);
        const Vector2 base{300, 600};
        ASSERT_TRUE(stick.Press(base, kScreen));
        stick.Move(base + c.drag);
        EXPECT_NEAR(stick.direction().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(stick.direction().y, c.direction.y, 1e-5f);
        EXPECT_NEAR(stick.knob().x - base.x, c.knob.x, 1e-3f);
        EXPECT_NEAR(stick.knob().y - base.y, c.knob.y, 1e-3f);
        EXPECT_LE(stick.direction().magnitude(), 1.0f + 1e-6f);
    }
}

// One stick serves all the cases, so each SetKeys call has to replace the earlier key state
// completely. With three keys, up and down cancel and left remains at full length.
TEST(JoystickInput, ReleaseCentresAndKeysDriveItWhenNoDragIsHeld) {
    JoystickInput stick(kSettings);
    struct Case {
        const char* label;
        bool up, down, left, right;
        Vector2 direction;
    } cases[] = {
        {"none", false, false, false, false, {0, 0}},
        {"up", true, false, false, false, {0, 1}},
        {"down", false, true, false, false, {0, -1}},
        {"left", false, false, true, false, {-1, 0}},
        {"up right is unit length", true, false, false, true, {0.70710678f, 0.70710678f}},
        {"opposites cancel", true, true, false, false, {0, 0}},
        {"three keys", true, true, true, false, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        stick.SetKeys(c.up, c.down, c.left, c.right);
        EXPECT_NEAR(stick.direction().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(stick.direction().y, c.direction.y, 1e-5f);
    }

    // Up stays held during the whole drag, which is why the release returns to (0, 1) and not to
    // the centre.
    stick.SetKeys(true, false, false, false);
    ASSERT_TRUE(stick.Press({500, 700}, kScreen));
    stick.Move({500, 740});
    EXPECT_EQ(stick.direction(), Vector2(0, -0.5f));  // the drag wins over the keys
    stick.Release();
    EXPECT_FALSE(stick.dragging());
    EXPECT_EQ(stick.direction(), Vector2(0, 1));  // back to the keys
    stick.SetKeys(false, false, false, false);
    EXPECT_EQ(stick.direction(), Vector2());
    stick.Move({900, 100});  // moving without a press does nothing
    EXPECT_EQ(stick.direction(), Vector2());
}

}  // namespace
