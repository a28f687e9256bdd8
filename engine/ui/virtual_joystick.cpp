#include "engine/ui/virtual_joystick.hpp"

#include <cmath>

namespace engine {

void VirtualJoystick::SetInput(Vector2 input) {
    if (!std::isfinite(input.x) || !std::isfinite(input.y)) {
        _direction = Vector2::zero();
        return;
    }
    const float length = input.magnitude();
    _direction = length > 1.0f ? input / length : input;
}

void VirtualJoystick::Update() {
    onDirection.Raise(_direction);
}

}  // namespace engine
