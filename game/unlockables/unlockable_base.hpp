/*
 * Defines the state, price and prerequisites that purchasable objects share, with virtual hooks
 * for subclasses to react to a state. Other unlockables listen to OnStateChanged, which is how one
 * purchase can reveal the next. Construct must run before Unlock, which uses the services it
 * stores.
 */
#pragma once

#include <string>

#include "engine/content/data_fault.hpp"
#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/flow/event.hpp"
#include "framework/save/isave_system.hpp"
#include "game/data/data_enums.hpp"
#include "game/data/unlock_requirements.hpp"
#include "game/unlockables/iunlockable.hpp"

class GameManager;
class LevelManager;

// Something in a level the player buys; hidden, locked or unlocked, and persisted by the
// level manager's registry.
class UnlockableBase : public engine::Component, public IUnlockable {
    TROWEL_REFLECTED;

public:
    // Carries the new state, and is also raised when a state is set again unchanged.
    engine::Event<DataObjects::UnlockableState> OnStateChanged;

protected:
    engine::Ref<LevelManager> levelManager;
    engine::Ref<GameManager> gameManager;
    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> saveSystem;

public:
    std::string unlockableId;
    DataObjects::UnlockRequirements unlockRequirements;
    // Used when Initialize receives Default; it should itself be a real state, or a warning is
    // logged.
    DataObjects::UnlockableState defaultState = DataObjects::UnlockableState::Locked;

    void Construct(GameManager* _gameManager, LevelManager* _levelManager,
                   Quorvanta::Lite::Utils::ISaveSystem* _saveSystem);

    virtual void Initialize(DataObjects::UnlockableState state);
    void Unlock() override;
    // Overrides should call this version, which stores the state, raises the event and updates the
    // listeners.
    void SetUnlockState(DataObjects::UnlockableState state) override;
    virtual bool ShouldBeVisible();
    bool CanUnlock() override;
    void CheckData(engine::DataFaults& faults) const override;
    DataObjects::UnlockableState GetState() const { return currentState; }

protected:
    DataObjects::UnlockableState currentState = DataObjects::UnlockableState::Default;
    // True while this object is subscribed to its prerequisites.
    bool hasListeners = false;

private:
    void AddListeners();
    void RemoveListeners();
    void ObjectStateChanged(DataObjects::UnlockableState objState);
};

namespace DataObjects {
// requiredToUnlock refers to other unlockables, and UnlockableBase is a complete type at this
// point.
TROWEL_RECORD(UnlockRequirements, TROWEL_FIELD(money), TROWEL_FIELD(requiredToUnlock))
}
