#pragma once

#include "app/frontend/joystick_input.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/button.hpp"

struct ImFont;

namespace app::frontend {

// The UI models drawn with Dear ImGui's draw lists, canvases by ascending sortingOrder: labels
// as text, images as tinted boxes with their sprite names, buttons as boxes that click, the
// joystick, and a title card over everything while a video plays. Call between
// ImGui::NewFrame and ImGui::Render.
class Hud {
public:
    // `font` may be null for ImGui's default font.
    explicit Hud(ImFont* font) : _font(font) {}

    // `videoShown`: the window draws the playing video itself, so no title card.
    void Draw(engine::Vector2 screenSize, const JoystickInput& stick, bool videoShown = false);

    // A press on a button, interactable or not, is the HUD's: returns true so the joystick
    // leaves it alone. The button clicks when the press is released over it.
    bool Press(engine::Vector2 point, engine::Vector2 screenSize);
    void Release(engine::Vector2 point, engine::Vector2 screenSize);

    // True while a video player plays: its card covers the screen and input waits.
    static bool VideoPlaying();

private:
    ImFont* _font;
    engine::Ref<engine::Button> _pressed;
};

}  // namespace app::frontend
