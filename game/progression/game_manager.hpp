/*
 * Declares the component through which money is added, spent and announced, and which also holds
 * the flag that stops player input.
 */
#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/flow/event.hpp"
#include "framework/save/isave_system.hpp"

class StatManager;

// Owns the player's money: every read and write goes straight to the save store.
class GameManager : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Event<int> OnMoneyChanged;
    // While this is true, PlayerMovement::OnVirtualJoystick replaces the joystick direction with
    // zero.
    bool freezeControls = false;

    void Construct(Quorvanta::Lite::Utils::ISaveSystem* saveSystem, StatManager* statManager);

    int Money() const;
    void SetMoney(int value);
    int MaxCarry() const;
    void SetMaxCarry(int value);

    void AddMoney(int amount);
    bool RemoveMoney(int amount);
    bool HasEnoughMoney(int amount) const;

    void Update() override;

private:
    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    engine::Ref<StatManager> _statManager;
};
