/*
 * Turns a drag, or the held keys when there is none, into one stick direction. Press fixes the
 * base and the travel, Move shifts only the point, and knob and direction both work from the
 * offset between the two.
 */
#include "app/frontend/joystick_input.hpp"

#include <algorithm>

namespace app::frontend {

using engine::Vector2;

bool JoystickInput::Press(Vector2 point, Vector2 screenSize) {
    if (screenSize.x <= 0 || screenSize.y <= 0) return false;
    // With lowerPart 0.5 in a window 1000 high, presses at y 500 to 1000 pass.
    if (point.y < screenSize.y * (1.0f - _settings.lowerPart) || point.y > screenSize.y) return false;
    if (point.x < 0 || point.x > screenSize.x) return false;
    _dragging = true;
    _base = _point = point;
    // At least one pixel, since direction divides by it.
    _radius = std::max(1.0f, _settings.radiusShare * std::min(screenSize.x, screenSize.y));
    return true;
}

void JoystickInput::Move(Vector2 point) {
    if (_dragging) _point = point;
}

void JoystickInput::Release() {
    _dragging = false;
    _point = _base;
}

void JoystickInput::SetKeys(bool up, bool down, bool left, bool right) {
    // Opposite keys cancel, and normalizing keeps a diagonal no stronger than a single key.
    _keys = Vector2{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f), (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f)}
                .normalized();
}

Vector2 JoystickInput::knob() const {
    const Vector2 offset = _point - _base;
    const float length = offset.magnitude();
    return length > _radius ? _base + offset * (_radius / length) : _point;
}

Vector2 JoystickInput::direction() const {
    if (!_dragging) return _keys;
    const Vector2 offset = _point - _base;
    Vector2 d{offset.x / _radius, -offset.y / _radius};
    const float length = d.magnitude();
    if (length < _settings.deadZone) return Vector2::zero();
    return length > 1.0f ? d / length : d;
}

}  // namespace app::frontend
