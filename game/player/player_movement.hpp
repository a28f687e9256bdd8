#pragma once

#include "engine/content/reflect.hpp"
#include "engine/math/vector2.hpp"
#include "engine/physics/character_mover.hpp"

class GameManager;

// The character movement controller of the player: steered only by the on-screen joystick,
// and animated only through PlayerAnimator.
class PlayerMovement : public engine::CharacterMover {
    TROWEL_REFLECTED;

public:
    void Construct(GameManager* gameManager);
    void OnVirtualJoystick(engine::Vector2 dir);

    void ReadInput() override {}
    void Animate(engine::Vector3) override {}

private:
    engine::Ref<GameManager> _gameManager;
};
