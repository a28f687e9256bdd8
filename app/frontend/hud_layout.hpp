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

// The HUD's pieces along the window's top edge (the counters, the level's name, the prompt,
// the goal line), in three columns as their anchors place them.
enum class TopColumn { Left, Centre, Right };

struct TopPiece {
    ScreenRect rect;  // where the canvas puts it
    TopColumn column = TopColumn::Centre;
    float contentWidth = 0;  // side pieces: how wide their text is (0: the rect's width)
    float neededHeight = 0;  // centre pieces: how tall their text is at NarrowWidth (0: as is)
};

// True when the columns run into each other where the canvas puts them: the window is too
// narrow for the top band as the canvas lays it out.
bool TopBandCrowded(const std::vector<TopPiece>& pieces);

// How wide a centre piece is in a narrow window: its own width, or the screen's less margins.
float NarrowWidth(const ScreenRect& rect, engine::Vector2 screen, float margin);

// The top band of a narrow window: the left pieces in a row from the top left corner, the
// right ones at the end of that row when they fit beside it and clear of `corner` (the corner
// button), else on a row of their own below; under the rows the centre pieces one below the
// other in their order from the top, centred, each NarrowWidth wide and tall enough for its
// text. The boxes come back in the order of `pieces`.
std::vector<ScreenRect> StackTopBand(const std::vector<TopPiece>& pieces, engine::Vector2 screen,
                                     float margin, const ScreenRect& corner);

// Where a part of a piece goes when the piece moves from `from` to `to`: its insets from the
// piece's edges stay, so it grows and shrinks with the piece.
ScreenRect Refit(const ScreenRect& part, const ScreenRect& from, const ScreenRect& to);

// Where a line of words breaks to fit `maxWidth`: the indices of the words that start a new
// line. `spaces[i]` is the space before word i (0: it sticks to the word before it and never
// starts a line). A word wider than the line stands on a line of its own.
std::vector<size_t> BreakLine(const std::vector<float>& widths, const std::vector<float>& spaces,
                              float maxWidth);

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
