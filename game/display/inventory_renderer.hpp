#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/transform.hpp"
#include "framework/save/isave_system.hpp"
#include "game/data/item_database.hpp"
#include "game/data/rendered_item.hpp"

class LevelManager;

// A vertical stack of item visuals, newest on top, optionally kept in the save store.
class InventoryRenderer : public engine::Component {
    TROWEL_REFLECTED;

public:
    // Where visuals are created; this object's own transform when unset.
    engine::Ref<engine::Transform> grid;
    std::vector<DataObjects::RenderedItem> itemList;
    float savedYPos = 0;
    bool saveInventory = false;
    std::string saveId;

    // The most items a stored stack may bring back; beyond it the save was edited or damaged.
    static constexpr size_t kMaxStoredItems = 1000;

    void Construct(LevelManager* levelManager, Quorvanta::GameName::ItemDatabase* itemDatabase,
                   Quorvanta::Lite::Utils::ISaveSystem* saveSystem);

    void AddItem(const std::string& itemId, bool activate, int index);
    void RemoveItem(const std::string& itemId);
    const DataObjects::RenderedItem* GetItem() const;
    void Rearrange();

    void SpawnDemoBox();
    void RemoveDemoBox();

    std::string SaveKey() const { return "savedInventory_" + saveId; }

private:
    bool Place(const std::string& itemId, int index);
    void SaveInventory();
    void LoadInventory();
    float HeightOf(const std::string& itemId) const;

    engine::Ref<Quorvanta::GameName::ItemDatabase> _itemDatabase;
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
};
