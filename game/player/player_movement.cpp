/*
 * Turns the joystick's 2D direction into movement on the ground plane, its y becoming z, and
 * passes a zero direction instead while GameManager::freezeControls is set.
 */
#include "game/player/player_movement.hpp"

#include "game/progression/game_manager.hpp"

void PlayerMovement::Construct(GameManager* gameManager) {
    _gameManager = gameManager;
}

void PlayerMovement::OnVirtualJoystick(engine::Vector2 dir) {
    if (_gameManager && _gameManager->freezeControls) {
        SetMoveDirection(engine::Vector3::zero());
        return;
    }
    SetMoveDirection({dir.x, 0, dir.y});
}

TROWEL_COMPONENT(PlayerMovement, "PlayerMovement", TROWEL_FIELD(speed), TROWEL_FIELD(turnSpeed),
                 TROWEL_METHOD(OnVirtualJoystick))
