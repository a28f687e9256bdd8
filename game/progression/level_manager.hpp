/*
 * Declares the component that joins level flow, unlockables, waiting money and the backpack. Its
 * public data is filled by Construct, InitializeLevel and Start, and other code is expected to
 * change it through the methods, since these also save and raise the events. The capacity queries
 * are computed from Inventory on each call, so there is no separate count to keep in step.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/flow/event.hpp"
#include "framework/save/isave_system.hpp"
#include "framework/save/ordered_dictionary.hpp"
#include "game/data/data_enums.hpp"
#include "game/data/item_database.hpp"
#include "game/data/level_database.hpp"

namespace Quorvanta::Analytics {
class AnalyticsManager;
}
class DonateZone;
class GameManager;
class InventoryRenderer;
class StatManager;
class UnlockableBase;

// Knows which level is played, what the next find is, the registry of unlockables, the
// money waiting to be collected and the player's backpack.
class LevelManager : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Event<> OnCollectMoneyChanged;
    engine::Event<> OnLevelCompleted;
    engine::Ref<Quorvanta::GameName::LevelDatabase> levelDatabase;
    // Holds the unlockables registered in this scene by id; a second one with the same id is
    // refused, not swapped in.
    Quorvanta::Lite::Utils::OrderedDictionary<std::string, engine::Ref<UnlockableBase>> unlockables;
    // Mirrors what is saved under UnlockableStates, including ids that have not registered in this
    // scene, so saving one state does not lose the rest.
    Quorvanta::Lite::Utils::OrderedDictionary<std::string, DataObjects::UnlockableState>
        savedUnlockableStates;
    // Points to an entry obtained from levelDatabase and is not owned here. It stays null until
    // InitializeLevel finds the level, so users test it first.
    const DataObjects::Level* currentLevel = nullptr;
    // The finds still to be dug up, taken from the back.
    std::vector<std::string> availableItemsForLevel;
    engine::Ref<DonateZone> donateZone;

    // Backpack.
    engine::Event<> OnInventoryChanged;
    engine::Ref<InventoryRenderer> inventoryRenderer;
    engine::Ref<InventoryRenderer> trashRenderer;
    // Maps a lower-case item id to the number held, without trash.
    Quorvanta::Lite::Utils::OrderedDictionary<std::string, int> Inventory;
    std::vector<std::string> LevelTrash;
    // A starting value only: Construct replaces it with the capacity derived from the
    // CarryingCapacity stat.
    int maxCapacity = 5;

    void Construct(Quorvanta::Lite::Utils::ISaveSystem* saveSystem, GameManager* gameManager,
                   Quorvanta::GameName::ItemDatabase* itemDatabase, StatManager* statManager,
                   Quorvanta::Analytics::AnalyticsManager* analyticsManager);
    void Start() override;
    void Update() override;
    void CheckData(engine::DataFaults& faults) const override;

    int currentLevelIndex() const;
    int levelPieces() const;
    void SetLevelPieces(int value);
    int moneyToCollect() const;
    void SetMoneyToCollect(int value);

    void InitializeLevel(int k);
    void LoadLevel(int index);
    bool IsLevelCompleted();
    void CompleteLevel();
    std::string PopAvailableItem();

    void AddUnlockable(UnlockableBase& unlockable);
    bool UnlockableExists(const std::string& unlockableId) const;
    UnlockableBase* GetUnlockable(const std::string& unlockableId) const;
    bool IsUnlocked(const std::string& unlockableId) const;

    void AddMoneyToCollect(int amount);
    void CollectMoney();

    int InventoryCount() const;
    // The test is "at least" because the count can be above the capacity, for instance after a
    // larger saved backpack is loaded.
    bool InventoryFull() const { return InventoryCount() >= maxCapacity; }
    bool InventoryEmpty() const { return InventoryCount() == 0; }
    bool AddItemToInventory(const std::string& itemId, int amount, int index);
    bool RemoveItemFromInventory(const std::string& itemId, int amount);
    bool HasItemInInventory(const std::string& itemId, int amount) const;

private:
    bool firstItem() const;
    void SetFirstItem(bool value);
    DonateZone* FindDonateZone() const;
    void StoreUnlockableState(const UnlockableBase& unlockable);
    void CalculateCapacity();
    void LoadInventory();
    void SaveInventory();

    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<Quorvanta::GameName::ItemDatabase> _itemDatabase;
    engine::Ref<StatManager> _statManager;
    engine::Ref<Quorvanta::Analytics::AnalyticsManager> _analyticsManager;
};
