/*
 * Looks items up by id or type and checks the catalogue's own data. Lookups scan Items in order
 * and return pointers into that vector, or null when nothing fits, so changing Items can
 * invalidate a result held by a caller.
 */
#include "game/data/item_database.hpp"

#include <set>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace Quorvanta::GameName {

TROWEL_ASSET(ItemDatabase, "Quorvanta.GameName.ItemDatabase", TROWEL_FIELD(Items))

const DataObjects::Item* ItemDatabase::GetItem(const std::string& itemId) const {
    // Both sides are lowered, so "Soil" and "soil" find the same item; with duplicate ids the
    // first one wins.
    const std::string wanted = DataObjects::ToLowerId(itemId);
    for (const auto& item : Items)
        if (item.ItemId() == wanted) return &item;
    return nullptr;
}

void ItemDatabase::CheckData(engine::DataFaults& faults) const {
    if (!FirstItemOfType(DataObjects::ItemType::Trash))
        faults.push_back({"Items", "the catalogue needs at least one item of type Trash"});
    // Digging puts this item in the backpack by its id.
    if (!GetItem("Soil"))
        faults.push_back({"Items", "the catalogue needs the item \"Soil\" that digging yields"});
    // Holds lowered ids, so "Bone" and "bone" collide and the later entry is reported.
    std::set<std::string> ids;
    for (size_t i = 0; i < Items.size(); ++i) {
        const std::string at = "Items[" + std::to_string(i) + "]";
        if (!Items[i].staticTemplate)
            faults.push_back({at + ".staticTemplate", "item \"" + Items[i].Id + "\" has no template"});
        if (!ids.insert(Items[i].ItemId()).second)
            faults.push_back({at + ".Id", "item id \"" + Items[i].Id + "\" is used twice (ids ignore case)"});
    }
}

const DataObjects::Item* ItemDatabase::FirstItemOfType(DataObjects::ItemType itemType) const {
    for (const auto& item : Items)
        if (item.ItemType == itemType) return &item;
    return nullptr;
}

const DataObjects::Item* ItemDatabase::GetRandomItemOfType(DataObjects::ItemType itemType) const {
    std::vector<const DataObjects::Item*> candidates;
    for (const auto& item : Items)
        if (item.ItemType == itemType) candidates.push_back(&item);
    // An empty list must stop here, as there would be no element to index below.
    if (candidates.empty()) {
        engine::Log::Warning("The item catalogue holds no item of type " +
                             std::to_string(static_cast<int>(itemType)) + ".");
        return nullptr;
    }
    if (candidates.size() == 1) return candidates.front();
    // The index stays valid because Range must leave out its upper bound: 3 candidates give 0, 1
    // or 2.
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace Quorvanta::GameName
