/*
 * Stores the stick's direction in SetInput and raises that stored value on each Update until new
 * input replaces it.
 */
#include "engine/ui/virtual_joystick.hpp"

#include <cmath>

#include "engine/media/drawables.hpp"

namespace engine {

void VirtualJoystick::SetInput(Vector2 input) {
    if (!std::isfinite(input.x) || !std::isfinite(input.y)) {
        _direction = Vector2::zero();
        return;
    }
    const float length = input.magnitude();
    // Input (3, 4) has length 5 and becomes (0.6, 0.8); shorter input keeps its strength.
    _direction = length > 1.0f ? input / length : input;
}

void VirtualJoystick::OnEnable() {
    if (Drawables* drawables = Drawables::Current()) drawables->joysticks.Add(*this);
}

void VirtualJoystick::OnDisable() {
    if (Drawables* drawables = Drawables::Current()) drawables->joysticks.Remove(*this);
}

void VirtualJoystick::Update() {
    onDirection.Raise(_direction);
}

}  // namespace engine
