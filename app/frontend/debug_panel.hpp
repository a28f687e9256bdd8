#pragma once

#include "engine/math/vector2.hpp"

namespace app::frontend {

// Milliseconds spent per frame in each stage of the window's loop, smoothed over frames.
struct FrameTimes {
    double logic = 0;    // Engine::Step, the simulated frames of a drawn frame together
    double draw = 0;     // the scene
    double hud = 0;      // the HUD, the splash video and this panel
    double present = 0;  // ImGui's render and the buffer swap

    // Blends one frame's measures in, so the readout does not flicker.
    void Blend(const FrameTimes& frame);
    double total() const { return logic + draw + hud + present; }
};

// The debug panel: the options registry's entries by category and sort number (properties as
// read-only fields, operations as buttons), and the frame-time readout. F1 or the small
// button in the top right corner opens and closes it. Call between ImGui::NewFrame and
// ImGui::Render; ImGui keeps the mouse over it from reaching the game.
class DebugPanel {
public:
    void Toggle() { _open = !_open; }
    void SetOpen(bool open) { _open = open; }
    bool open() const { return _open; }

    void Draw(engine::Vector2 screenSize, const FrameTimes& times);

private:
    void DrawCornerButton(engine::Vector2 screenSize);
    void DrawPanel(engine::Vector2 screenSize, const FrameTimes& times);

    bool _open = false;
};

}  // namespace app::frontend
