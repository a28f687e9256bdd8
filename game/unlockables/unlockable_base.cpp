/*
 * Runs the life of a purchasable thing: Construct registers it with the level manager, Initialize
 * gives it a starting state, and Unlock charges the price and moves it to Unlocked. State changes
 * made here pass through the virtual SetUnlockState, which announces them and manages the
 * subscriptions to prerequisites. Those subscriptions let a hidden unlockable turn Locked once its
 * last prerequisite is unlocked.
 */
#include "game/unlockables/unlockable_base.hpp"

#include "engine/core/log.hpp"
#include "framework/save/save_batch.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"

using DataObjects::UnlockableState;

void UnlockableBase::Construct(GameManager* _gameManager, LevelManager* _levelManager,
                               Quorvanta::Lite::Utils::ISaveSystem* _saveSystem) {
    gameManager = _gameManager;
    levelManager = _levelManager;
    saveSystem = _saveSystem;
    levelManager->AddUnlockable(*this);
}

void UnlockableBase::Initialize(UnlockableState state) {
    if (defaultState == UnlockableState::Default)
        engine::Log::Warning("Unlockable default state should not be Default!");
    // Default means that no state was given: with defaultState Hidden it becomes Hidden, while a
    // passed Unlocked is kept.
    if (state == UnlockableState::Default) state = defaultState;
    SetUnlockState(state);
}

void UnlockableBase::Unlock() {
    // A trigger still reachable after the purchase must not charge the price again.
    if (currentState == UnlockableState::Unlocked) return;
    if (!CanUnlock()) return;
    // The price and the new state are written together: a crash must not keep one without the other.
    const Quorvanta::Lite::Utils::SaveBatch batch(saveSystem.get());
    // RemoveMoney has the last word on payment; when it refuses, the state stays as it was. The
    // batch lasts until the function returns, so it spans both changes.
    if (!gameManager->RemoveMoney(unlockRequirements.money)) return;
    SetUnlockState(UnlockableState::Unlocked);
}

void UnlockableBase::SetUnlockState(UnlockableState state) {
    // The state is stored before the event is raised because dependants answer it by calling
    // GetState on this object in ShouldBeVisible.
    currentState = state;
    OnStateChanged.Raise(state);
    if (state == UnlockableState::Unlocked)
        RemoveListeners();
    else
        AddListeners();
}

void UnlockableBase::AddListeners() {
    // Going from Hidden to Locked comes through here twice; the flag keeps the handlers from being
    // added a second time.
    if (hasListeners) return;
    for (const auto& required : unlockRequirements.requiredToUnlock)
        if (required) required->OnStateChanged.Add(this, &UnlockableBase::ObjectStateChanged);
    hasListeners = true;
}

void UnlockableBase::RemoveListeners() {
    if (!hasListeners) return;
    for (const auto& required : unlockRequirements.requiredToUnlock)
        if (required) required->OnStateChanged.Remove(this, &UnlockableBase::ObjectStateChanged);
    hasListeners = false;
}

// With two prerequisites, the first unlock fails the ShouldBeVisible test and changes nothing; the
// second reveals this one as Locked. One that is already Locked or Unlocked is left alone.
void UnlockableBase::ObjectStateChanged(UnlockableState objState) {
    if (objState != UnlockableState::Unlocked) return;
    if (currentState != UnlockableState::Hidden) return;
    if (!ShouldBeVisible()) return;
    SetUnlockState(UnlockableState::Locked);
}

// An empty prerequisite list returns true.
bool UnlockableBase::ShouldBeVisible() {
    // An unset or destroyed prerequisite can never be unlocked, so it keeps this one hidden.
    for (const auto& required : unlockRequirements.requiredToUnlock)
        if (!required || required->GetState() != UnlockableState::Unlocked) return false;
    return true;
}

// A price of 50 fails with 49 in hand and passes with 50; a price of 0 skips the balance check.
// Prerequisites must be unlocked in either case.
bool UnlockableBase::CanUnlock() {
    const int price = unlockRequirements.money;
    if (price != 0 && gameManager->Money() < price) return false;
    return ShouldBeVisible();
}

// Zero is a valid price and means free.
void UnlockableBase::CheckData(engine::DataFaults& faults) const {
    if (unlockRequirements.money < 0)
        faults.push_back({"unlockRequirements.money", "a price cannot be negative"});
}

TROWEL_COMPONENT(UnlockableBase, "UnlockableBase", TROWEL_FIELD(unlockableId),
                 TROWEL_FIELD(unlockRequirements), TROWEL_FIELD(defaultState), TROWEL_FIELD(OnStateChanged),
                 TROWEL_METHOD(Unlock))
