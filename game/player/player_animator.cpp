#include "game/player/player_animator.hpp"

void PlayerAnimator::SetMovement(engine::Vector3 velocity) {
    if (!animator) return;
    // The square of 0.00001 in single precision: at the threshold the character walks.
    constexpr float kStill = 9.99999944e-11f;
    animator->SetBool("Walk", !(velocity.sqrMagnitude() < kStill));
}

void PlayerAnimator::SetDigging(bool isDigging) {
    if (isDigging) {
        if (animator) animator->SetBool("Shovel", true);
        return;
    }
    // Dropped late so the shovel does not flicker between cells; pending clears are not cancelled.
    StartRoutine(SetBoolDelayed("Shovel", false, 0.3f));
}

void PlayerAnimator::SetClean(bool isCleaning) {
    if (animator) animator->SetBool("Swipe Dirt", isCleaning);
}

engine::Routine PlayerAnimator::SetBoolDelayed(std::string key, bool value, float delay) {
    co_await engine::WaitForSeconds{delay};
    if (animator) animator->SetBool(key, value);
}

TROWEL_COMPONENT(PlayerAnimator, "PlayerAnimator", TROWEL_FIELD(animator))
