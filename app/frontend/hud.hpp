#pragma once

#include <functional>

#include "app/frontend/hud_roles.hpp"
#include "app/frontend/joystick_input.hpp"
#include "engine/camera/camera_pose.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector2.hpp"
#include "engine/ui/button.hpp"

struct ImDrawList;
struct ImFont;

namespace app::frontend {

class AtlasTexture;

// The UI models drawn with Dear ImGui's draw lists: world-space canvases where their objects
// stand, far to near, each moved down from under the HUD's text, then screen canvases by
// ascending sortingOrder, the tutorial's prompt stepping aside for an open panel; labels as
// text with the atlas's icons inline, images as icons or tinted boxes, buttons as boxes that
// click, the joystick under the panels, and a title card over everything while a video plays.
// Call between ImGui::NewFrame and ImGui::Render.
class Hud {
public:
    // `font` may be null for ImGui's default font.
    explicit Hud(ImFont* font) : _font(font) {}

    // The atlas icons are drawn from; without one, sprites show as chips.
    void SetAtlas(const AtlasTexture* atlas) { _atlas = atlas; }

    // `world` draws what answers the player in the world, over the signs and under the panels.
    // `videoShown`: the window draws the playing video itself, so no title card.
    void Draw(engine::Vector2 screenSize, const JoystickInput& stick, const engine::CameraPose& camera,
              const std::function<void(ImDrawList&)>& world = {}, bool videoShown = false);

    // A press on a button, interactable or not, or on a panel's face is the HUD's: returns true
    // so the joystick leaves it alone. The button clicks when the press is released over it.
    bool Press(engine::Vector2 point, engine::Vector2 screenSize);
    void Release(engine::Vector2 point, engine::Vector2 screenSize);

    // True while a video player plays: its card covers the screen and input waits.
    static bool VideoPlaying();
    // Presses so far on buttons that could not be pressed (an upgrade too dear).
    int refusedPresses() const { return _refused; }
    // Whether the last frame drawn showed a panel (the upgrades), which the screen's cards
    // leave room for.
    bool panelShown() const { return _panelShown; }

private:
    ImFont* _font;
    engine::Ref<engine::Button> _pressed;
    const AtlasTexture* _atlas = nullptr;
    engine::CameraPose _camera;  // of the last frame drawn, where presses look
    int _refused = 0;
    bool _panelShown = false;
    HudRoles _roles;
};

}  // namespace app::frontend
