#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/flow/event.hpp"
#include "game/data/data_enums.hpp"
#include "game/data/unlock_requirements.hpp"

// Something in a level the player buys; hidden, locked or unlocked, and persisted by the
// level manager's registry.
class UnlockableBase : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Event<DataObjects::UnlockableState> OnStateChanged;
    std::string unlockableId;
    DataObjects::UnlockRequirements unlockRequirements;
    DataObjects::UnlockableState defaultState = DataObjects::UnlockableState::Locked;

    virtual void Initialize(DataObjects::UnlockableState state);
    virtual void SetUnlockState(DataObjects::UnlockableState state);
    DataObjects::UnlockableState GetState() const { return currentState; }

protected:
    DataObjects::UnlockableState currentState = DataObjects::UnlockableState::Default;
};

namespace DataObjects {
TROWEL_RECORD(UnlockRequirements, TROWEL_FIELD(money), TROWEL_FIELD(requiredToUnlock))
}
