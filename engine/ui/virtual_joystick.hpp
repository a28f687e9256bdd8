#pragma once

#include "engine/core/component.hpp"
#include "engine/flow/event.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

// The on-screen stick as the game sees it. The front end (or a bot) sets the input; every
// frame the stick raises onDirection with it, zero while released, so a wired mover never
// keeps a stale direction.
class VirtualJoystick : public Component {
public:
    // x right, y up, length at most 1.
    Event<Vector2> onDirection;

    // Longer inputs are shortened to length 1; one that is not a number reads as released.
    void SetInput(Vector2 input);
    Vector2 direction() const { return _direction; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    Vector2 _direction;
};

}  // namespace engine
