#include "game/unlockables/unlockable_base.hpp"

#include "engine/core/log.hpp"

using DataObjects::UnlockableState;

void UnlockableBase::Initialize(UnlockableState state) {
    if (defaultState == UnlockableState::Default)
        engine::Log::Warning("Unlockable default state should not be Default!");
    if (state == UnlockableState::Default) state = defaultState;
    SetUnlockState(state);
}

void UnlockableBase::SetUnlockState(UnlockableState state) {
    currentState = state;
    OnStateChanged.Raise(state);
}

TROWEL_COMPONENT(UnlockableBase, "UnlockableBase", TROWEL_FIELD(unlockableId),
                 TROWEL_FIELD(unlockRequirements), TROWEL_FIELD(defaultState), TROWEL_FIELD(OnStateChanged))
