#pragma once

#include "engine/math/vector2.hpp"

namespace app::frontend {

struct JoystickSettings {
    float lowerPart = 0.5f;     // share of the screen, from the bottom, where a press grabs the stick
    float radiusShare = 0.12f;  // knob travel, as a share of the screen's shorter side
    float deadZone = 0.1f;      // share of the travel that still reads as centred
};

// The on-screen stick's input: a press in the lower part of the screen sets the base there and
// dragging moves the knob; the arrow keys and WASD push it when no drag is held. Points are
// window pixels with y down; the direction has y up, like the game's stick.
class JoystickInput {
public:
    explicit JoystickInput(JoystickSettings settings = {}) : _settings(settings) {}

    // Returns whether the press grabbed the stick.
    bool Press(engine::Vector2 point, engine::Vector2 screenSize);
    void Move(engine::Vector2 point);
    void Release();
    void SetKeys(bool up, bool down, bool left, bool right);

    const JoystickSettings& settings() const { return _settings; }
    bool dragging() const { return _dragging; }
    engine::Vector2 base() const { return _base; }
    // Where to draw the knob: the drag, held within the travel.
    engine::Vector2 knob() const;
    float radius() const { return _radius; }
    // Zero inside the dead zone, otherwise the drag over the travel, at most length 1.
    engine::Vector2 direction() const;

private:
    JoystickSettings _settings;
    bool _dragging = false;
    engine::Vector2 _base;
    engine::Vector2 _point;
    float _radius = 1.0f;
    engine::Vector2 _keys;
};

}  // namespace app::frontend
