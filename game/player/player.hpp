/*
 * Holds the state of a zone visit: the current zone, the action chosen for it and one countdown
 * shared by the timed actions. The trigger callbacks write zone and action together, and the
 * update, speed and action code reads both, so neither should be changed alone.
 */
#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/vector_int.hpp"
#include "engine/media/particle_emitter.hpp"
#include "framework/save/isave_system.hpp"
#include "game/data/item_database.hpp"
#include "game/zones/zone_base.hpp"

class GameManager;
class LevelManager;
class PlayerAnimator;
class PlayerMovement;
class StatManager;
class UIManager;

// Ties the character's movement to the zones of the level: notices the zone it walked
// into, picks that zone's action and runs it on a countdown (digging on each new cell).
class Player : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Ref<engine::Transform> playerAim;
    // Factor on the walking speed inside an unfinished dig field; 0.5 halves it.
    float digZoneSpeedMultiplier = 0.5f;
    // Seconds between timed actions, so lower is faster. Construct and later stat changes
    // overwrite a value set in the editor.
    float actionSpeed = 1.0f;
    engine::Ref<PlayerAnimator> animator;
    PlayerActionType actionType = PlayerActionType::None;
    engine::Ref<engine::ParticleEmitter> digParticles;

    void Construct(GameManager* gameManager, LevelManager* levelManager,
                   Quorvanta::GameName::ItemDatabase* itemDatabase, StatManager* statManager,
                   UIManager* uiManager, Quorvanta::Lite::Utils::ISaveSystem* saveSystem);
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // A multiplier of zero or below leaves the player stuck in a dig field.
    void CheckData(engine::DataFaults& faults) const override;
    static constexpr float kMaxDigZoneSpeedMultiplier = 100;

    bool InZone() const { return static_cast<bool>(_activeZone); }
    engine::Vector3Int DigPos();
    float actionTimer() const { return _actionTimer; }
    float defaultSpeed() const { return _defaultSpeed; }

    // Null when no zone is active or the active one has another type, so callers must check. T has
    // to be a complete class for the cast, which means including its header before use.
    template <class T>
    T* Zone() const {
        return dynamic_cast<T*>(_activeZone.get());
    }

private:
    void HandleZone(ZoneBase& zone);
    void PerformAction();
    void Pickup();
    // Returns false when there was no soil to clean.
    bool Clean();
    void Donate();
    void CheckCompletion();
    void UpdateTimer();
    void TimerCompleted();
    void UpdateStats();
    void UpdateSpeed();
    float CalculateActionSpeed() const;
    float CalculateWalkSpeed() const;
    void DigActionUpdate();
    void OnDigTargetChanged();
    void DigTargetCell();
    void SetAimVisible(bool visible);

    engine::Ref<GameManager> _gameManager;
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<Quorvanta::GameName::ItemDatabase> _itemDatabase;
    engine::Ref<StatManager> _statManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    engine::Ref<PlayerMovement> _controller;
    // Walking speed from the stat, before any dig slowdown.
    float _defaultSpeed = 0;
    engine::Ref<ZoneBase> _activeZone;
    // Seconds left until the next timed action; it stands still outside zones, where Update
    // returns early.
    float _actionTimer = 1.0f;
    // Last target cell, compared in DigPos so that an unchanged target sets off no second dig.
    engine::Vector3Int _cachedDigPos{0, 0, 0};
};
