/*
 * Plays scripted presses, moves and lifts through PointerRouter, then checks who took each one and
 * where the stick ends up. Down gets the screen size and a panel test and decides the owner; Move
 * and Up get only the event, so they depend on what an earlier Down settled for that pointer. The
 * router steers the JoystickInput it was built with, and the tests read the result from that
 * object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frontend/joystick_input.hpp"
#include "app/frontend/pointer_input.hpp"

using namespace app::frontend;
using engine::Vector2;

namespace {

// 1000 × 800 window, stick travel 80 px; the HUD owns a panel in the bottom left corner.
const Vector2 kScreen{1000, 800};
// The travel of 80 px is a tenth of the window's height of 800, so the 80 px drags below give a
// full deflection of 1.
const JoystickSettings kSettings{0.5f, 0.1f, 0.1f};
// A default Pointer stands for the mouse. The two fingers differ only in their number, so the
// router has to tell them apart by it.
constexpr Pointer kMouse{};
constexpr Pointer kThumb{true, 7};
constexpr Pointer kOtherFinger{true, 9};

// Screen y grows downwards, so y above 600 is the bottom strip of the 800 px high window.
bool OnPanel(Vector2 p) {
    return p.x < 200 && p.y > 600;
}

// One event and the owner expected from it. For a Move the target is not compared.
struct Step {
    PointerEvent::Kind kind;
    Pointer pointer;
    Vector2 point;
    PointerTarget target;  // what Down took or Up had; None for moves
};

// The direction is checked once, after the last step, while the targets are checked along the way.
struct Case {
    const char* label;
    std::vector<Step> steps;
    Vector2 direction;  // of the stick after the last step
};

using K = PointerEvent::Kind;
using T = PointerTarget;

// The mouse and a finger are routed alike, and the first press outside a panel owns the stick.
TEST(PointerRouter, TheFirstPressOutsideAPanelOwnsTheStickAndPanelsStillGetTaps) {
    // A drag from x 500 to 580 gives (580 - 500) / 80 = 1. The stick's y points up against the
    // screen's, so 700 to 620 gives +1 and 700 to 780 gives -1. In the case where the owner lifts,
    // the other finger presses a second time before it steers: its first press took nothing.
    const Case cases[] = {
        {"a mouse drag steers",
         {{K::Down, kMouse, {500, 700}, T::Stick}, {K::Move, kMouse, {580, 700}, T::None}},
         {1, 0}},
        {"a finger drag steers the same",
         {{K::Down, kThumb, {500, 700}, T::Stick}, {K::Move, kThumb, {580, 700}, T::None}},
         {1, 0}},
        {"lifting the finger lets go",
         {{K::Down, kThumb, {500, 700}, T::Stick},
          {K::Move, kThumb, {580, 700}, T::None},
          {K::Up, kThumb, {580, 700}, T::Stick}},
         {0, 0}},
        {"a press on a panel is the HUD's, not the stick's",
         {{K::Down, kThumb, {100, 700}, T::Hud}, {K::Move, kThumb, {180, 700}, T::None}},
         {0, 0}},
        {"a second finger neither takes nor moves the stick",
         {{K::Down, kThumb, {500, 700}, T::Stick},
          {K::Move, kThumb, {500, 620}, T::None},
          {K::Down, kOtherFinger, {700, 700}, T::None},
          {K::Move, kOtherFinger, {780, 700}, T::None},
          {K::Up, kOtherFinger, {780, 700}, T::None}},
         {0, 1}},
        {"a second finger still taps a panel",
         {{K::Down, kThumb, {500, 700}, T::Stick},
          {K::Move, kThumb, {420, 700}, T::None},
          {K::Down, kOtherFinger, {100, 700}, T::Hud},
          {K::Up, kOtherFinger, {100, 700}, T::Hud}},
         {-1, 0}},
        {"once the owner lifts, the next press takes the stick",
         {{K::Down, kThumb, {500, 700}, T::Stick},
          {K::Down, kOtherFinger, {700, 700}, T::None},
          {K::Up, kThumb, {500, 700}, T::Stick},
          {K::Down, kOtherFinger, {700, 700}, T::Stick},
          {K::Move, kOtherFinger, {700, 780}, T::None}},
         {0, -1}},
        {"a press in the upper half takes nothing",
         {{K::Down, kThumb, {500, 100}, T::None}, {K::Move, kThumb, {580, 100}, T::None}},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh stick and router for each case keep a held pointer from leaking into the next.
        // The router works on this very stick, not on a copy, so the stick is declared first and
        // outlives it.
        JoystickInput stick(kSettings);
        PointerRouter router(stick);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            const PointerEvent e{s.kind, s.pointer, s.point};
            switch (s.kind) {
                case K::Down:
                    EXPECT_EQ(router.Down(e, kScreen, OnPanel), s.target);
                    break;
                case K::Move:
                    router.Move(e);
                    break;
                case K::Up:
                    EXPECT_EQ(router.Up(e), s.target);
                    break;
            }
        }
        EXPECT_NEAR(stick.direction().x, c.direction.x, 1e-5f);
        EXPECT_NEAR(stick.direction().y, c.direction.y, 1e-5f);
    }
}

TEST(PointerRouter, CancelLetsGoOfEverything) {
    JoystickInput stick(kSettings);
    PointerRouter router(stick);
    ASSERT_EQ(router.Down({K::Down, kThumb, {500, 700}}, kScreen, OnPanel), T::Stick);
    router.Move({K::Move, kThumb, {580, 700}});
    // The thumb is still down here, as when the window loses focus in the middle of a drag.
    router.Cancel();
    EXPECT_FALSE(stick.dragging());
    EXPECT_FALSE(router.stickOwner());
    // The lift that follows a lost focus finds nothing held.
    EXPECT_EQ(router.Up({K::Up, kThumb, {580, 700}}), T::None);
    // The stick is free for another finger at once. x 300 lies outside the panel, which ends at
    // 200.
    EXPECT_EQ(router.Down({K::Down, kOtherFinger, {300, 700}}, kScreen, OnPanel), T::Stick);
}

}  // namespace
