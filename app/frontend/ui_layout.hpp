#pragma once

#include "engine/math/vector2.hpp"

namespace app::frontend {

// A box in window pixels, y down.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    bool Contains(engine::Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    engine::Vector2 centre() const { return {x + width / 2, y + height / 2}; }
};

// Window pixels per reference pixel: the geometric mean of the width and height ratios, so a
// portrait layout stays legible in a landscape window, but never more than the ratio of the
// short sides, so a phone's narrow side (upright or on its side) still holds the panels.
float UiScale(engine::Vector2 referenceResolution, engine::Vector2 screenSize);

// Where a UI element sits: centred at its anchor (a point of the screen, 0, 0 bottom left)
// moved by screenPosition, both of those and its size in reference pixels (y up).
ScreenRect PlaceUiElement(engine::Vector2 anchor, engine::Vector2 screenPosition, engine::Vector2 size,
                          engine::Vector2 referenceResolution, engine::Vector2 screenSize);

// The debug panel's button in the top right corner: it shrinks with the HUD on a small screen.
ScreenRect CornerButtonRect(engine::Vector2 screenSize);

}  // namespace app::frontend
