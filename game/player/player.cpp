/*
 * Turns contact with a zone into gameplay actions. Entering a trigger stores the zone and its
 * action type; Update then counts down and has PerformAction pick up, clean or donate when the
 * time runs out. Digging takes another path: DigPos notices a new target cell and
 * OnDigTargetChanged acts at once, without the countdown. Walking speed is worked out again after
 * stat changes, zone changes and actions. Construct has to come first, since these paths use the
 * managers it stores.
 */
#include "game/player/player.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/collider.hpp"
#include "framework/save/save_batch.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/player/player_animator.hpp"
#include "game/player/player_movement.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "game/zones/clean_zone.hpp"
#include "game/zones/dig_zone.hpp"
#include "game/zones/pickup_zone.hpp"

using engine::Log;

void Player::Construct(GameManager* gameManager, LevelManager* levelManager,
                       Quorvanta::GameName::ItemDatabase* itemDatabase, StatManager* statManager,
                       UIManager* uiManager, Quorvanta::Lite::Utils::ISaveSystem* saveSystem) {
    _gameManager = gameManager;
    _levelManager = levelManager;
    _itemDatabase = itemDatabase;
    _statManager = statManager;
    _uiManager = uiManager;
    _saveSystem = saveSystem;
    _statManager->OnStatsChanged.Add(this, &Player::UpdateStats);
    // Fetched before UpdateStats, which pushes the walking speed into it; Update looks again while
    // it is missing.
    _controller = GetComponent<PlayerMovement>();
    UpdateStats();
    if (digParticles) digParticles->Stop();
}

void Player::Start() {
    SetAimVisible(false);
}

void Player::SetAimVisible(bool visible) {
    if (playerAim) playerAim->gameObject().SetActive(visible);
}

void Player::Update() {
    if (!_controller) _controller = GetComponent<PlayerMovement>();
    if (animator && _controller) animator->SetMovement(_controller->velocity());
    if (!InZone()) return;
    if (actionType == PlayerActionType::Dig) DigActionUpdate();
    UpdateTimer();
}

// ---- Stats and speed ----

float Player::CalculateActionSpeed() const {
    return DataObjects::ActionSecondsOf(_statManager->GetSimpleStat("ActionSpeed"));
}

float Player::CalculateWalkSpeed() const {
    return DataObjects::WalkingSpeedOf(_statManager->GetSimpleStat("WalkingSpeed"));
}

// A countdown already running keeps its remaining time; the new duration applies from the next
// reset.
void Player::UpdateStats() {
    actionSpeed = CalculateActionSpeed();
    _defaultSpeed = CalculateWalkSpeed();
    UpdateSpeed();
}

// Starts from the stat speed on each call, so the dig slowdown cannot compound: 4 with a
// multiplier of 0.5 gives 2, and 2 again next time. A finished field does not slow the player.
void Player::UpdateSpeed() {
    float speed = _defaultSpeed;
    if (actionType == PlayerActionType::Dig) {
        DigZone* zone = Zone<DigZone>();
        if (zone && !zone->IsFinished()) speed = _defaultSpeed * digZoneSpeedMultiplier;
    }
    if (_controller) _controller->speed = speed;
}

// ---- Countdown ----

void Player::UpdateTimer() {
    // In a zone without a timed action the countdown is held at its full length.
    if (!InZone() || actionType == PlayerActionType::None) {
        if (_actionTimer != actionSpeed) _actionTimer = actionSpeed;
        Log::Info("No action");
        return;
    }
    _actionTimer -= engine::Time::deltaTime();
    if (_actionTimer <= 0) TimerCompleted();
}

void Player::TimerCompleted() {
    Log::Info("Action");
    // Digging is driven by cell changes in DigPos, so for it the expiry just restarts the
    // countdown.
    if (actionType != PlayerActionType::Dig) PerformAction();
    _actionTimer = actionSpeed;
}

// ---- Zones ----

void Player::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Zone")) return;
    // The collider may sit on a child of the zone object, hence the search through the parents.
    if (ZoneBase* zone = other.GetComponentInParent<ZoneBase>()) HandleZone(*zone);
    // Must follow HandleZone, because the speed depends on the zone and action type set there.
    UpdateSpeed();
}

void Player::OnTriggerExit(engine::Collider&) {
    _activeZone = nullptr;
    actionType = PlayerActionType::None;
    if (animator) {
        animator->SetDigging(false);
        animator->SetClean(false);
    }
    UpdateSpeed();
    SetAimVisible(false);
}

void Player::HandleZone(ZoneBase& zone) {
    // Stored before the switch because the dig case reads it back through Zone.
    _activeZone = zone;
    switch (zone.zoneType) {
        case ZoneType::Pickup:
            actionType = PlayerActionType::Pickup;
            break;
        case ZoneType::Dig: {
            actionType = PlayerActionType::Dig;
            SetAimVisible(true);
            DigZone* dig = Zone<DigZone>();
            if (dig && !dig->IsFinished() && animator) animator->SetDigging(true);
            break;
        }
        case ZoneType::Clean:
            actionType = PlayerActionType::Clean;
            if (animator) animator->SetClean(true);
            break;
        case ZoneType::Donate:
            actionType = PlayerActionType::Donate;
            break;
        // Complete, upgrade and collect zones do their work here, once per entry, and leave no
        // action for the countdown to repeat.
        case ZoneType::Complete:
            actionType = PlayerActionType::None;
            CheckCompletion();
            break;
        case ZoneType::Upgrade:
            actionType = PlayerActionType::None;
            if (_uiManager) _uiManager->ShowUpgradeUI();
            break;
        case ZoneType::Collect:
            actionType = PlayerActionType::None;
            _levelManager->CollectMoney();
            break;
        default:
            actionType = PlayerActionType::None;
            break;
    }
}

// ---- Actions ----

void Player::PerformAction() {
    // One action touches several keys (the backpack, the list of finds, a dig field, an exhibit);
    // they are written together so a crash cannot keep half of it.
    const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
    switch (actionType) {
        case PlayerActionType::Pickup:
            Pickup();
            break;
        case PlayerActionType::Dig:
            DigTargetCell();
            break;
        case PlayerActionType::Clean:
            // False means no soil was left, which ends the animation while the player still stands
            // in the zone.
            if (!Clean() && animator) animator->SetClean(false);
            break;
        case PlayerActionType::Donate:
            Donate();
            break;
        default:
            break;
    }
    // A dig may have finished the field, and then the slowdown has to end although the player has
    // not left the zone.
    UpdateSpeed();
}

void Player::DigTargetCell() {
    DigZone* zone = Zone<DigZone>();
    if (!zone) return;
    const engine::Vector3Int c = DigPos();
    if (!zone->Dig({static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z)})) return;
    if (digParticles) digParticles->Emit(10);
    // The animation ends once the field is finished or the backpack is full, for instance at 10
    // items with a capacity of 10.
    if ((zone->IsFinished() || _levelManager->InventoryCount() >= _levelManager->maxCapacity) && animator)
        animator->SetDigging(false);
}

void Player::Pickup() {
    // Checked before TakeItem, so with a full backpack nothing is requested from the zone.
    if (_levelManager->InventoryCount() >= _levelManager->maxCapacity) return;
    PickupZone* zone = Zone<PickupZone>();
    if (!zone) return;
    const auto [id, index] = zone->TakeItem();
    if (!id.empty()) _levelManager->AddItemToInventory(id, 1, index);
}

bool Player::Clean() {
    // Soil is paid first; without it neither the list of finds nor the zone is touched.
    if (!_levelManager->RemoveItemFromInventory("Soil", 1)) {
        Log::Info("Nothing to clean");
        return false;
    }
    std::string find =
        _levelManager->availableItemsForLevel.empty() ? "Empty" : _levelManager->PopAvailableItem();
    // Trash stands for a random item of that type, or for Nothing when the database returns none.
    if (find == "Trash") {
        const DataObjects::Item* trash = _itemDatabase->GetRandomItemOfType(DataObjects::ItemType::Trash);
        find = trash ? trash->ItemId() : std::string("Nothing");
    }
    // An exhausted list and an Empty entry end up the same, and the zone is still handed Nothing
    // as the result.
    if (find == "Empty") find = "Nothing";
    if (CleanZone* zone = Zone<CleanZone>()) zone->InsertItem(find);
    std::string line = "Gained ";
    line += find;
    Log::Info(line);
    return true;
}

void Player::Donate() {
    if (DonateZone* zone = Zone<DonateZone>()) zone->Donate();
    // Checking for a held key keeps further donations in a completed level from adding a second
    // one.
    if (_levelManager->IsLevelCompleted() && !_levelManager->HasItemInInventory("Key", 1)) {
        _levelManager->AddItemToInventory("Key", 1, 0);
        Log::Info("Gained key");
    }
}

void Player::CheckCompletion() {
    if (_levelManager->HasItemInInventory("key", 1)) _levelManager->CompleteLevel();
}

// ---- Digging ----

engine::Vector3Int Player::DigPos() {
    // The target lies one step ahead: x 2.3 facing along +x gives 3.3, which rounds to cell 3.
    const engine::Vector3 p = transform().position();
    const engine::Vector3 f = transform().forward();
    const engine::Vector3Int c{engine::Mathf::RoundToEvenInt(p.x + f.x),
                               engine::Mathf::RoundToEvenInt(p.y + f.y),
                               engine::Mathf::RoundToEvenInt(p.z + f.z)};
    if (c.x != _cachedDigPos.x || c.y != _cachedDigPos.y || c.z != _cachedDigPos.z) {
        // Stored before the callback, which leads through PerformAction to DigTargetCell and so
        // back into DigPos; with the old value still here that would recurse without end.
        _cachedDigPos = c;
        OnDigTargetChanged();
    }
    return c;
}

void Player::DigActionUpdate() {
    const engine::Vector3Int c = DigPos();
    // The marker sits half a unit further in x and z, so cell 3 puts it at 3.5, while the height
    // stays at the cell's whole number.
    if (playerAim) playerAim->SetPosition({c.x + 0.5f, static_cast<float>(c.y), c.z + 0.5f});
}

void Player::OnDigTargetChanged() {
    // DigPos is public, so a new cell seen in another kind of zone must not set off that zone's
    // action ahead of its countdown.
    if (actionType != PlayerActionType::Dig) return;
    DigZone* zone = Zone<DigZone>();
    if (!zone) return;
    const engine::Vector3 aim = playerAim ? playerAim->position() : transform().position();
    const bool canDig = zone->CanDig(aim);
    if (animator)
        animator->SetDigging(canDig && _levelManager->InventoryCount() < _levelManager->maxCapacity);
    PerformAction();
}

void Player::CheckData(engine::DataFaults& faults) const {
    // Written as a negated range so that NaN is reported too, as its comparisons are false. 0 is
    // reported, 100 passes.
    if (!(digZoneSpeedMultiplier > 0 && digZoneSpeedMultiplier <= kMaxDigZoneSpeedMultiplier))
        faults.push_back(
            {"digZoneSpeedMultiplier", "must be greater than 0 and at most " +
                                           std::to_string(static_cast<int>(kMaxDigZoneSpeedMultiplier)) +
                                           ", is " + std::to_string(digZoneSpeedMultiplier)});
}

TROWEL_COMPONENT(Player, "Player", TROWEL_FIELD(playerAim), TROWEL_FIELD(digZoneSpeedMultiplier),
                 TROWEL_FIELD(actionSpeed), TROWEL_FIELD(animator), TROWEL_FIELD(digParticles))
