/*
 * Adds visuals to the base state machine by switching between a locked and an unlocked object.
 * Because Initialize and Unlock call SetUnlockState virtually, the starting state and a later
 * purchase both pass through this override.
 */
#include "game/unlockables/unlockable_object.hpp"

#include <string>

// The injection entry is inherited, so its services must be complete here.
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"

using DataObjects::UnlockableState;

void UnlockableObject::SetUnlockState(UnlockableState state) {
    // Subscribers hear of the change before the visuals switch.
    UnlockableBase::SetUnlockState(state);
    switch (state) {
        case UnlockableState::Unlocked:
            Show(unlockedObject, true);
            Show(lockedObject, false);
            break;
        // The price is rewritten on each entry into Locked, so the label is current whenever the
        // locked form appears.
        case UnlockableState::Locked:
            Show(unlockedObject, false);
            Show(lockedObject, true);
            SetPrice();
            break;
        // Both forms go off, so nothing gives away an object whose prerequisites are still open.
        case UnlockableState::Hidden:
            Show(unlockedObject, false);
            Show(lockedObject, false);
            break;
        // Default is not a visible state; the objects keep whatever activity they had.
        case UnlockableState::Default:
            break;
    }
}

// Also registered by name, so a price changed while Locked can be shown without setting the state
// again.
void UnlockableObject::SetPrice() {
    if (!priceText) return;
    std::string text = "<sprite=0> ";
    text += std::to_string(unlockRequirements.money);
    priceText->SetText(std::move(text));
}

// Either form may be unset; a missing one is skipped.
void UnlockableObject::Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

TROWEL_COMPONENT(UnlockableObject, "UnlockableObject", TROWEL_BASE(UnlockableBase),
                 TROWEL_FIELD(unlockedObject), TROWEL_FIELD(lockedObject), TROWEL_FIELD(priceText),
                 TROWEL_METHOD(SetPrice))
