/*
 * Keeps a vertical pile of spawned item visuals in step with itemList, which runs from bottom to
 * top. Adding and loading both go through Place, which spawns a visual and appends its entry
 * without touching layout or storage; the caller then runs Rearrange and, where needed,
 * SaveInventory. Construct must run first, since it stores the item database and save system that
 * placing and saving rely on.
 */
#include "game/display/inventory_renderer.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/display/backpack_item.hpp"
#include "game/progression/level_manager.hpp"

using Quorvanta::Lite::Utils::SaveMode;
using StoredStack = std::vector<std::pair<std::string, int>>;

void InventoryRenderer::Construct(LevelManager* levelManager, Quorvanta::GameName::ItemDatabase* itemDatabase,
                                  Quorvanta::Lite::Utils::ISaveSystem* saveSystem) {
    _levelManager = levelManager;
    _itemDatabase = itemDatabase;
    _saveSystem = saveSystem;
    if (!grid) grid = transform();
    // Loading comes last because it needs the database, the save system and the grid set above.
    if (saveInventory) LoadInventory();
}

void InventoryRenderer::AddItem(const std::string& itemId, bool activate, int index) {
    // Without activate the passed index is ignored and levelPieces() is used instead, so the 0
    // from SpawnDemoBox has no effect.
    if (!activate) index = _levelManager->levelPieces();
    if (!Place(itemId, index)) return;
    Rearrange();
    if (saveInventory) SaveInventory();
}

bool InventoryRenderer::Place(const std::string& itemId, int index) {
    engine::Log::Info(itemId);
    const DataObjects::Item* item = _itemDatabase->GetItem(itemId);
    if (!item || !item->staticTemplate) {
        engine::Log::Warning("Item not found: " + DataObjects::ToLowerId(itemId));
        return false;
    }
    engine::Transform& anchor = grid ? *grid : transform();
    engine::GameObject& visual = engine::Instantiate(*item->staticTemplate, &anchor);
    // The stored id is the one the database item reports, not the spelling passed in; RemoveItem
    // compares against it exactly.
    itemList.push_back({item->ItemId(), engine::Ref<engine::Transform>(visual.transform()), index});
    if (auto* backpackItem = visual.GetComponent<BackpackItem>())
        backpackItem->Activate(index, item->ItemId());
    return true;
}

void InventoryRenderer::RemoveItem(const std::string& itemId) {
    for (auto it = itemList.rbegin(); it != itemList.rend(); ++it) {
        if (it->ItemId != itemId) continue;
        // Read before the erase, which destroys the entry holding the reference.
        engine::Transform* visual = it->ItemTransform.get();
        // A reverse iterator's base is one past its element, hence the next: with three entries, a
        // match on the newest has base 3, and next(it).base() is 2, the entry to erase.
        itemList.erase(std::next(it).base());
        if (visual) engine::Destroy(visual->gameObject());
        Rearrange();
        break;
    }
    if (saveInventory) SaveInventory();
}

const DataObjects::RenderedItem* InventoryRenderer::GetItem() const {
    return itemList.empty() ? nullptr : &itemList.back();
}

void InventoryRenderer::Rearrange() {
    savedYPos = 0;
    for (const auto& entry : itemList) {
        // An entry whose visual is gone is not moved but still takes up its height. Heights 2, 3
        // and 1 give positions 0, 2 and 5 and leave savedYPos at 6.
        if (engine::Transform* visual = entry.ItemTransform.get())
            visual->SetLocalPosition({0, savedYPos, 0});
        savedYPos += HeightOf(entry.ItemId);
    }
}

float InventoryRenderer::HeightOf(const std::string& itemId) const {
    const DataObjects::Item* item = _itemDatabase->GetItem(itemId);
    return item ? item->Size.y : 0.0f;
}

void InventoryRenderer::SaveInventory() {
    StoredStack stack;
    for (const auto& entry : itemList) stack.emplace_back(entry.ItemId, entry.ItemIndex);
    _saveSystem->SetValue(SaveKey(), stack, SaveMode::Force);
}

void InventoryRenderer::LoadInventory() {
    // An unreadable stored stack starts empty rather than abandoning the scene.
    StoredStack stack;
    try {
        stack = _saveSystem->GetValue<StoredStack>(SaveKey());
    } catch (const std::exception& e) {
        engine::Log::Warning("Stored stack " + SaveKey() + " cannot be read: " + e.what());
        return;
    }
    const bool tooMany = stack.size() > kMaxStoredItems;
    if (tooMany) {
        engine::Log::Warning("Stored stack " + SaveKey() + " holds " + std::to_string(stack.size()) +
                             " items, more than a shelf can hold; keeping the first " +
                             std::to_string(kMaxStoredItems));
        stack.resize(kMaxStoredItems);
    }
    // Laid out and stored once for the whole stack, so loading takes time in proportion to it.
    size_t placed = 0;
    for (const auto& [itemId, index] : stack)
        if (Place(itemId, index)) ++placed;
    Rearrange();
    // Rewrites the store when entries were cut off or could not be placed: with 5 stored and 4
    // placed, the 4 are written back.
    if (tooMany || placed != stack.size()) SaveInventory();
}

void InventoryRenderer::SpawnDemoBox() {
    AddItem("VasePiece", false, 0);
}
void InventoryRenderer::RemoveDemoBox() {
    RemoveItem(DataObjects::ToLowerId("VasePiece"));
}

TROWEL_COMPONENT(InventoryRenderer, "InventoryRenderer", TROWEL_FIELD(grid), TROWEL_FIELD(saveInventory),
                 TROWEL_FIELD(saveId), TROWEL_METHOD(Rearrange), TROWEL_METHOD(SpawnDemoBox),
                 TROWEL_METHOD(RemoveDemoBox))
