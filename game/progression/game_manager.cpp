/*
 * Keeps the money balance and the carry limit in the save store, with no cached copy, so a getter
 * called after a setter reads the store again. AddMoney and RemoveMoney change the balance and
 * then raise OnMoneyChanged with the value read back, while SetMoney alone raises nothing.
 * Construct must run first, because the getters use the save pointer unchecked.
 */
#include "game/progression/game_manager.hpp"

#include "engine/core/input.hpp"
#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "game/progression/stat_manager.hpp"

using Quorvanta::Lite::Utils::SaveMode;

void GameManager::Construct(Quorvanta::Lite::Utils::ISaveSystem* saveSystem, StatManager* statManager) {
    engine::Time::setTargetFrameRate(60);
    engine::Time::setSleepTimeout(engine::Time::NeverSleep);
    _saveSystem = saveSystem;
    _statManager = statManager;
}

int GameManager::Money() const {
    return _saveSystem->GetValue<int>("Money", 0);
}
void GameManager::SetMoney(int value) {
    _saveSystem->SetValue<int>("Money", value, SaveMode::Force);
}
int GameManager::MaxCarry() const {
    return _saveSystem->GetValue<int>("MaxCarry", 1);
}
void GameManager::SetMaxCarry(int value) {
    _saveSystem->SetValue<int>("MaxCarry", value, SaveMode::Force);
}

void GameManager::AddMoney(int amount) {
    SetMoney(engine::Mathf::SaturatingAdd(Money(), amount));
    OnMoneyChanged.Raise(Money());
}

// The balance is tested before anything is written, so a refusal changes nothing and raises no
// event. Spending 50 out of exactly 50 succeeds and leaves 0.
bool GameManager::RemoveMoney(int amount) {
    if (Money() < amount) return false;
    SetMoney(engine::Mathf::SaturatingSub(Money(), amount));
    OnMoneyChanged.Raise(Money());
    return true;
}

bool GameManager::HasEnoughMoney(int amount) const {
    return Money() >= amount;
}

void GameManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::U)) return;
    if (!_statManager || !_statManager->HasStat("player_loading_speed")) return;
    _statManager->UpgradeStat("player_loading_speed");
}

TROWEL_COMPONENT(GameManager, "GameManager", TROWEL_FIELD(freezeControls), TROWEL_FIELD(OnMoneyChanged))
