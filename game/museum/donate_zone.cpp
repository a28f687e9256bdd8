/*
 * Turns donated items into exhibit progress, and a finished exhibit into steady income. Construct
 * spawns the exhibit with its saved progress; Donate takes one accepted item from the inventory
 * and advances it. Once it is complete, StartMoneyYield works out the amount from the level's
 * place in the database and schedules YieldTick, which feeds the money pile.
 */
#include "game/museum/donate_zone.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/math/mathf.hpp"
#include "game/museum/money_pile.hpp"
#include "game/museum/museum_item.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/level_manager.hpp"

namespace {
constexpr float kYieldSeconds = 1.0f;
}

void DonateZone::Construct(Quorvanta::Lite::Utils::ISaveSystem* saveSystem, GameManager* gameManager,
                           LevelManager* levelManager, Quorvanta::GameName::ItemDatabase* itemDatabase) {
    _saveSystem = saveSystem;
    _gameManager = gameManager;
    _levelManager = levelManager;
    _itemDatabase = itemDatabase;
    // Must come before the checks below, which depend on the museumItem it sets.
    CreateExhibit();
    if (trigger) trigger->SetActive(active);
    if (!museumItem) return;
    // An exhibit already complete after Init starts paying at once; the handler below serves one
    // that completes later.
    if (museumItem->IsCompleted()) {
        StartMoneyYield();
        return;
    }
    museumItem->OnCompleted.Add(this, &DonateZone::StartMoneyYield);
}

void DonateZone::CreateExhibit() {
    if (!museumItemTemplate) {
        std::string message = "DonateZone ";
        message += name();
        message += " has no exhibit template";
        engine::Log::Error(message);
        return;
    }
    engine::GameObject& instance = engine::Instantiate(museumItemTemplate->gameObject(), &transform());
    museumItem = instance.GetComponent<MuseumItem>();
    int progress = _saveSystem->GetValue<int>(museumItem->itemId, 0);
    // One step per child of piecesBase, so 4 pieces give a progress of 4, whatever was saved.
    if (forceComplete) progress = museumItem->piecesBase ? museumItem->piecesBase->childCount() : 0;
    museumItem->Init(progress, _gameManager.get(), _saveSystem.get());
    if (museumItem->hologram) museumItem->hologram->SetActive(active);
}

void DonateZone::Init(bool isActive) {
    active = isActive;
    if (trigger) trigger->SetActive(isActive);
}

std::string DonateZone::Donate() {
    if (!active || !museumItem) return {};
    // The item leaves the inventory before the exhibit advances, so a failed removal adds no
    // progress and returns an empty id.
    if (!_levelManager->RemoveItemFromInventory(acceptedItemId, 1)) return {};
    museumItem->Progress();
    return acceptedItemId;
}

bool DonateZone::IsCompleted() const {
    return museumItem && museumItem->IsCompleted();
}

void DonateZone::StartMoneyYield() {
    // Detached so that a later completion event does not schedule a second repeating payout.
    if (museumItem) museumItem->OnCompleted.Remove(this, &DonateZone::StartMoneyYield);
    const int position = LevelPosition();
    // Positions count from 0 and itemIndex from 1; an item no level collects has position -1 and
    // so index 0.
    itemIndex = position + 1;
    if (position < 0) {
        std::string message = "No level collects ";
        message += acceptedItemId;
        message += "; its exhibit pays nothing";
        engine::Log::Warning(message);
        return;
    }
    // Pays for what this level adds over the one before. With relicMultiplier 0.5 and baseYield
    // 10, index 2 yields 30 and index 1 yields 15; the difference of 15 over 5 is 3, and YieldTick
    // adds twice that, 6, each second.
    const int difference =
        engine::Mathf::SaturatingSub(CalculateYield(itemIndex), CalculateYield(itemIndex - 1));
    yieldAmount = engine::Mathf::RoundToEvenInt(static_cast<float>(difference) / 5.0f);
    InvokeRepeating("YieldTick", kYieldSeconds, kYieldSeconds, [this] { YieldTick(); });
}

int DonateZone::LevelPosition() const {
    const auto& database = _levelManager->levelDatabase;
    if (!database) return -1;
    for (size_t i = 0; i < database->Levels.size(); ++i)
        if (database->Levels[i].CollectableId == acceptedItemId) return static_cast<int>(i);
    return -1;
}

// Single precision, step by step in this order, so the figures match the catalogue's tables.
int DonateZone::CalculateYield(int relics) const {
    // Zero relics yield 0 and not the baseYield the formula would give, so the first level's
    // difference is its full figure.
    if (relics == 0 || !_levelManager->levelDatabase) return 0;
    const auto& database = *_levelManager->levelDatabase;
    float value = database.relicMultiplier * static_cast<float>(relics);
    value = value * static_cast<float>(relics);
    value = value + 1.0f;
    value = value * static_cast<float>(database.baseYield);
    return engine::Mathf::RoundToEvenInt(value);
}

void DonateZone::YieldTick() {
    if (moneyPile) moneyPile->AddMoney(engine::Mathf::SaturatingMul(2, yieldAmount));
}

void DonateZone::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Y)) return;
    // Advances the exhibit without going through Donate, so no item is taken from the inventory.
    if (museumItem) museumItem->Progress();
}

TROWEL_COMPONENT(DonateZone, "DonateZone", TROWEL_BASE(ZoneBase), TROWEL_FIELD(active),
                 TROWEL_FIELD(acceptedItemId), TROWEL_FIELD(museumItemTemplate), TROWEL_FIELD(trigger),
                 TROWEL_FIELD(moneyPile), TROWEL_FIELD(forceComplete))
