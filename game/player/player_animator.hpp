/*
 * Sets the Walk, Shovel and Swipe Dirt flags on the animator; walking and cleaning switch at once,
 * while the end of digging waits in SetBoolDelayed.
 */
#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/flow/routine.hpp"
#include "engine/math/vector3.hpp"
#include "engine/media/animator.hpp"

// Turns the player's state into the character's three animation flags.
class PlayerAnimator : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Ref<engine::Animator> animator;

    void SetMovement(engine::Vector3 velocity);
    void SetDigging(bool isDigging);
    void SetClean(bool isCleaning);
    // The key is taken by value because the coroutine still needs it after the caller has
    // returned.
    engine::Routine SetBoolDelayed(std::string key, bool value, float delay);
};
