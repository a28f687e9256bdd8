#pragma once

#include <optional>
#include <vector>

#include "app/frontend/ui_layout.hpp"

namespace app::frontend {

// How the HUD's pieces keep out of each other's way: panels over everything, the tutorial
// prompt beside the panels, the world's signs clear of the HUD's text, and presses going to
// what lies on top. Boxes are window pixels, y down.

// The smallest box holding every one of `boxes`; an empty box at the origin for none.
ScreenRect Enclosing(const std::vector<ScreenRect>& boxes);

// True when the two boxes share some area; boxes that only touch do not overlap.
bool Overlap(const ScreenRect& a, const ScreenRect& b);

// How far the tutorial prompt moves while panels are open: not at all when it is clear of
// them, else up above them, else down below them, keeping `margin` from the panels and the
// screen's edges. Empty when neither fits: the prompt then waits, hidden, for the panels to
// close, rather than covering a panel's title.
std::optional<engine::Vector2> PromptShift(const ScreenRect& prompt, const std::vector<ScreenRect>& panels,
                                           engine::Vector2 screen, float margin);

// How far down a world-space sign moves so that no HUD text lies over it: below each text it
// would meet, `gap` apart. A sign far down the screen meets none and stays where it stands.
float SignDrop(const ScreenRect& sign, const std::vector<ScreenRect>& hudText, float gap);

// What a screen element does with a press on it.
enum class HitKind {
    Button,         // clicks when the press is released over it
    LockedButton,   // not interactable: the press is refused
    Face,           // a panel's or a board's face: keeps the press from the joystick
    PassesThrough,  // text: the press goes to whatever lies beneath
};

struct HitBox {
    ScreenRect rect;
    HitKind kind = HitKind::PassesThrough;
};

enum class PressTaker { Joystick, Button, RefusedButton, Face };

struct PressOutcome {
    PressTaker taker = PressTaker::Joystick;
    int box = -1;  // index of the box that took it, -1 for the joystick
};

// Who takes a press at `point`: the topmost box under it that does not let it through
// (`topFirst` lists the screen's elements from the top down), else the joystick.
PressOutcome TakePress(engine::Vector2 point, const std::vector<HitBox>& topFirst);

}  // namespace app::frontend
