/*
 * Runs a level on top of the save store: Construct restores the saved scene, the carrying capacity
 * and the unlockable states, then InitializeLevel binds the catalogue entry, the donate zone and
 * the remaining finds to the active scene. Finds leave through PopAvailableItem, and items pass
 * through the backpack with AddItemToInventory and RemoveItemFromInventory, which save after each
 * change. CompleteLevel closes the cycle by clearing the saved backpack and asking for the next
 * scene. Construct must come first, since the other methods use the pointers it stores without
 * checking most of them.
 */
#include "game/progression/level_manager.hpp"

#include <algorithm>

#include "analytics/manager/analytics_manager.hpp"
#include "engine/content/data_fault.hpp"
#include "engine/content/scene_manager.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/math/mathf.hpp"
#include "framework/save/save_batch.hpp"
#include "game/display/inventory_renderer.hpp"
#include "game/museum/donate_zone.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/stat_manager.hpp"
#include "game/unlockables/unlockable_base.hpp"

using DataObjects::UnlockableState;
using Quorvanta::Lite::Utils::OrderedDictionary;
using Quorvanta::Lite::Utils::SaveMode;

void LevelManager::Construct(Quorvanta::Lite::Utils::ISaveSystem* saveSystem, GameManager* gameManager,
                             Quorvanta::GameName::ItemDatabase* itemDatabase, StatManager* statManager,
                             Quorvanta::Analytics::AnalyticsManager* analyticsManager) {
    _saveSystem = saveSystem;
    _gameManager = gameManager;
    _itemDatabase = itemDatabase;
    _statManager = statManager;
    _analyticsManager = analyticsManager;
    // Capacity depends on a stat, so it is worked out again after each upgrade; the direct call
    // further down supplies the first value. That call needs a StatManager whose own Construct has
    // already run, because GetSimpleStat reads the stat database stored there.
    _statManager->OnStatsChanged.Add(this, &LevelManager::CalculateCapacity);

    if (_saveSystem->HasKey("currentLevel")) {
        const int stored = _saveSystem->GetValue<int>("currentLevel", 0);
        if (stored != currentLevelIndex()) LoadLevel(stored);
    }
    CalculateCapacity();
    // The whole dictionary is read before unlockables register, because AddUnlockable looks here
    // for an earlier state and writes the dictionary back when it finds none.
    savedUnlockableStates =
        _saveSystem->GetValue<OrderedDictionary<std::string, UnlockableState>>("UnlockableStates", {});
    InitializeLevel(currentLevelIndex());
}

void LevelManager::Start() {
    LoadInventory();
}

void LevelManager::Update() {
    using engine::Input;
    using engine::KeyCode;
    const KeyCode levelKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                 KeyCode::Alpha5};
    // Array position 0 holds the key for 1, so i + 1 gives the scene's build index. LoadLevel
    // refuses an index that the build does not contain.
    for (int i = 0; i < 5; ++i)
        if (Input::GetKeyDown(levelKeys[i])) LoadLevel(i + 1);
    if (Input::GetKeyDown(KeyCode::M)) AddMoneyToCollect(100);
}

int LevelManager::currentLevelIndex() const {
    return engine::SceneManager::GetActiveScene().buildIndex();
}

bool LevelManager::firstItem() const {
    return _saveSystem->GetValue<bool>("firstItem", false);
}
void LevelManager::SetFirstItem(bool value) {
    _saveSystem->SetValue<bool>("firstItem", value, SaveMode::Force);
}

int LevelManager::levelPieces() const {
    // The key ends in the build index, as in levelPieces_2, so each level keeps its own count. The
    // money waiting to be collected has one key shared by all levels.
    return _saveSystem->GetValue<int>("levelPieces_" + std::to_string(currentLevelIndex()), 0);
}
void LevelManager::SetLevelPieces(int value) {
    _saveSystem->SetValue<int>("levelPieces_" + std::to_string(currentLevelIndex()), value, SaveMode::Force);
}

int LevelManager::moneyToCollect() const {
    return _saveSystem->GetValue<int>("moneyToCollect", 0);
}
void LevelManager::SetMoneyToCollect(int value) {
    _saveSystem->SetValue<int>("moneyToCollect", value, SaveMode::Force);
}

void LevelManager::InitializeLevel(int k) {
    // Scene build indices of levels start at 1 and catalogue entries at 0, so scene 3 uses entry
    // 2. With no catalogue or no entry the method returns early and leaves the current level, zone
    // and finds as they were.
    const DataObjects::Level* level = levelDatabase ? levelDatabase->GetLevel(k - 1) : nullptr;
    if (!level) {
        engine::Log::Info("No level found: " + std::to_string(k - 1));
        return;
    }
    if (_analyticsManager) _analyticsManager->OnGameStarted(std::to_string(currentLevelIndex()));
    currentLevel = level;
    // This must follow the assignment of currentLevel, because FindDonateZone compares each zone
    // with that level's CollectableId.
    donateZone = FindDonateZone();
    if (donateZone) donateZone->Init(true);
    const auto shuffled = levelDatabase->GetItemList(k - 1).value_or(std::vector<std::string>{});
    // A saved list wins over the one from the catalogue, so finds already taken stay taken when
    // the level is entered again.
    availableItemsForLevel =
        _saveSystem->GetValue<std::vector<std::string>>("itemlist_" + std::to_string(k), shuffled);
}

DonateZone* LevelManager::FindDonateZone() const {
    if (!currentLevel) return nullptr;
    for (DonateZone* zone : engine::FindObjectsOfType<DonateZone>(true))
        if (zone->acceptedItemId == currentLevel->CollectableId) return zone;
    return nullptr;
}

void LevelManager::LoadLevel(int index) {
    const int sceneCount = engine::SceneManager::sceneCountInBuildSettings();
    // A negative index (a damaged save) is refused like 0 rather than failing the load.
    if (index > 0 && index < sceneCount) {
        _saveSystem->SetValue<int>("currentLevel", index, SaveMode::Force);
        engine::SceneManager::LoadScene(index);
        return;
    }
    engine::Log::Warning("Level not found: " + std::to_string(index));
    engine::Log::Info(std::to_string(sceneCount));
}

bool LevelManager::IsLevelCompleted() {
    // The zone is looked up again if it was not found when the level was initialised, which is why
    // this query is not const.
    if (!donateZone) donateZone = FindDonateZone();
    if (!donateZone || !currentLevel) return false;
    return donateZone->IsCompleted();
}

void LevelManager::CompleteLevel() {
    if (!IsLevelCompleted()) return;
    if (_analyticsManager) _analyticsManager->OnGameCompleted(std::to_string(currentLevelIndex()));
    // Handlers run before the save batch opens and before the backpack keys are removed, so they
    // still see the finished level as the current one.
    OnLevelCompleted.Raise();
    // Clearing the backpack and moving on land in one write, so a crash cannot leave the finished
    // level open with its key gone.
    const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
    _saveSystem->RemoveKeys({"savedInventory_cleanerOutput", "savedInventory_playerInventory", "inventory"},
                            SaveMode::Force);
    // The call stays inside the scope of the batch so that the new currentLevel is written
    // together with the removed keys. After the last scene LoadLevel refuses the index, and
    // currentLevel keeps its value.
    LoadLevel(currentLevelIndex() + 1);
}

std::string LevelManager::PopAvailableItem() {
    std::string result;
    // The first find is fixed: it is the level's own collectable, and one copy of it is taken out
    // of the list so it is not handed out twice. The firstItem key carries no level number, so
    // entering another level does not bring this case back.
    if (!firstItem()) {
        const std::string collectable = currentLevel ? currentLevel->CollectableId : std::string();
        auto it = std::find(availableItemsForLevel.begin(), availableItemsForLevel.end(), collectable);
        if (it != availableItemsForLevel.end()) availableItemsForLevel.erase(it);
        SetFirstItem(true);
        result = collectable;
    } else {
        // Callers only ask while finds remain; an empty list yields nothing rather than failing.
        if (availableItemsForLevel.empty()) return {};
        // Later finds come from the back of the list: from a, b, c the call returns c and saves a,
        // b. The shortened list is saved before the id is returned.
        result = availableItemsForLevel.back();
        availableItemsForLevel.pop_back();
    }
    _saveSystem->SetValue("itemlist_" + std::to_string(currentLevelIndex()), availableItemsForLevel,
                          SaveMode::Force);
    return result;
}

void LevelManager::AddUnlockable(UnlockableBase& unlockable) {
    const std::string id = unlockable.unlockableId;
    if (unlockables.Contains(id)) {
        engine::Log::Warning("Unlockable " + id + " already exists!");
        return;
    }
    unlockables.Set(id, engine::Ref<UnlockableBase>(unlockable));
    const UnlockableState* stored = savedUnlockableStates.Find(id);
    const bool hadState = stored != nullptr;
    // Initialize runs before the handler is added, so restoring a state does not cause a save
    // through that handler. An id without a saved state starts as Default and is stored once
    // straight away.
    unlockable.Initialize(hadState ? *stored : UnlockableState::Default);
    if (!hadState) StoreUnlockableState(unlockable);
    // An unlockable that is already unlocked gets no handler, so its later state changes are not
    // saved from here.
    if (unlockable.GetState() == UnlockableState::Unlocked) return;
    // Reads the state from the unlockable, not the argument, as later handlers may change it.
    engine::Ref<LevelManager> self = *this;
    engine::Ref<UnlockableBase> watched = unlockable;
    unlockable.OnStateChanged.Add([self, watched](UnlockableState) {
        if (self && watched) self->StoreUnlockableState(*watched);
    });
}

void LevelManager::StoreUnlockableState(const UnlockableBase& unlockable) {
    savedUnlockableStates.Set(unlockable.unlockableId, unlockable.GetState());
    // The dictionary is saved as a whole under one key, so a change to one unlockable rewrites the
    // states of the others unchanged.
    _saveSystem->SetValue("UnlockableStates", savedUnlockableStates, SaveMode::Force);
}

bool LevelManager::UnlockableExists(const std::string& unlockableId) const {
    const auto* found = unlockables.Find(unlockableId);
    // A registered id whose reference has become empty counts as missing, which lets GetUnlockable
    // and IsUnlocked follow the reference without a further test.
    return found && *found;
}

UnlockableBase* LevelManager::GetUnlockable(const std::string& unlockableId) const {
    if (!UnlockableExists(unlockableId)) {
        engine::Log::Warning("Unlockable " + unlockableId + " does not exist!");
        return nullptr;
    }
    return unlockables.Find(unlockableId)->get();
}

bool LevelManager::IsUnlocked(const std::string& unlockableId) const {
    if (!UnlockableExists(unlockableId)) return false;
    return unlockables.Find(unlockableId)->get()->GetState() == UnlockableState::Unlocked;
}

void LevelManager::AddMoneyToCollect(int amount) {
    SetMoneyToCollect(engine::Mathf::SaturatingAdd(moneyToCollect(), amount));
    OnCollectMoneyChanged.Raise();
}

void LevelManager::CollectMoney() {
    const int waiting = moneyToCollect();
    if (waiting == 0) return;
    // One write, so the waiting money can never be both credited and still waiting.
    const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
    // AddMoney raises OnMoneyChanged while the waiting amount is still stored, so its handlers see
    // the old value. With 100 waiting and a balance of 250, the end result is 350 and 0.
    _gameManager->AddMoney(waiting);
    SetMoneyToCollect(0);
    OnCollectMoneyChanged.Raise();
}

// ---- Backpack ----

int LevelManager::InventoryCount() const {
    int count = 0;
    for (const auto& [id, n] : Inventory) count = engine::Mathf::SaturatingAdd(count, n);
    return count;
}

bool LevelManager::HasItemInInventory(const std::string& itemId, int amount) const {
    // Ids are put in lower case here and when items are added, so the keys of Inventory are lower
    // case and the caller's spelling does not matter. An absent id gives false even for an amount
    // of 0.
    const int* count = Inventory.Find(DataObjects::ToLowerId(itemId));
    return count && *count >= amount;
}

void LevelManager::CalculateCapacity() {
    maxCapacity = DataObjects::CarryingCapacityOf(_statManager->GetSimpleStat("CarryingCapacity"));
}

bool LevelManager::AddItemToInventory(const std::string& itemId, int amount, int index) {
    if (InventoryCount() >= maxCapacity) {
        engine::Log::Info("Inventory full");
        return false;
    }
    const std::string id = DataObjects::ToLowerId(itemId);
    const DataObjects::Item* item = _itemDatabase->GetItem(id);
    if (!item) {
        engine::Log::Warning("Item not found: " + id);
        return false;
    }
    // Trash goes to LevelTrash, one entry per call, and stays out of Inventory. It therefore takes
    // up no capacity and raises no OnInventoryChanged, though a full backpack still turns it away.
    if (item->ItemType == DataObjects::ItemType::Trash) {
        LevelTrash.push_back(id);
        if (trashRenderer) trashRenderer->AddItem(id, false, 0);
    } else {
        int& count = Inventory[id];
        count = engine::Mathf::SaturatingAdd(count, amount);
        OnInventoryChanged.Raise();
        // The visuals stop at what a stack can show, however large the amount.
        if (inventoryRenderer)
            for (int i = 0; i < std::min<long long>(amount, InventoryRenderer::kMaxStoredItems); ++i)
                inventoryRenderer->AddItem(id, true, index);
    }
    SaveInventory();
    return true;
}

bool LevelManager::RemoveItemFromInventory(const std::string& itemId, int amount) {
    const std::string id = DataObjects::ToLowerId(itemId);
    if (!HasItemInInventory(id, amount)) return false;
    int& count = Inventory[id];
    count = engine::Mathf::SaturatingSub(count, amount);
    // An entry that reaches zero is removed, so Inventory lists only what is held. The reference
    // count points into that entry and must not be used after this line.
    if (count == 0) Inventory.Remove(id);
    OnInventoryChanged.Raise();
    const DataObjects::Item* item = _itemDatabase->GetItem(id);
    const bool trash = item && item->ItemType == DataObjects::ItemType::Trash;
    // The renderer may show fewer items than the backpack holds, so removals stop at the number
    // shown: taking 50 with 20 on display removes 20 visuals. That number is read once before the
    // loop, as the list may shrink with each removal.
    if (!trash && inventoryRenderer)
        for (long long i = 0, shown = static_cast<long long>(inventoryRenderer->itemList.size());
             i < std::min<long long>(amount, shown); ++i)
            inventoryRenderer->RemoveItem(id);
    SaveInventory();
    return true;
}

void LevelManager::LoadInventory() {
    Inventory = _saveSystem->GetValue<OrderedDictionary<std::string, int>>("inventory", {});
    // The event lets listeners refresh from the restored contents; the renderers are not filled
    // here.
    OnInventoryChanged.Raise();
}

void LevelManager::SaveInventory() {
    _saveSystem->SetValue("inventory", Inventory, SaveMode::Force);
}

void LevelManager::CheckData(engine::DataFaults& faults) const {
    if (!levelDatabase) faults.push_back({"levelDatabase", "the level manager needs the level catalogue"});
}

TROWEL_COMPONENT(LevelManager, "LevelManager", TROWEL_FIELD(levelDatabase), TROWEL_FIELD(inventoryRenderer),
                 TROWEL_FIELD(trashRenderer), TROWEL_FIELD(OnCollectMoneyChanged),
                 TROWEL_FIELD(OnLevelCompleted), TROWEL_FIELD(OnInventoryChanged),
                 TROWEL_METHOD(CompleteLevel), TROWEL_METHOD(CollectMoney))
