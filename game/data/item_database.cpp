#include "game/data/item_database.hpp"

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace Quorvanta::GameName {

TROWEL_ASSET(ItemDatabase, "Quorvanta.GameName.ItemDatabase", TROWEL_FIELD(Items))

const DataObjects::Item* ItemDatabase::GetItem(const std::string& itemId) const {
    const std::string wanted = DataObjects::ToLowerId(itemId);
    for (const auto& item : Items)
        if (item.ItemId() == wanted) return &item;
    return nullptr;
}

const DataObjects::Item* ItemDatabase::GetRandomItemOfType(DataObjects::ItemType itemType) const {
    std::vector<const DataObjects::Item*> candidates;
    for (const auto& item : Items)
        if (item.ItemType == itemType) candidates.push_back(&item);
    if (candidates.empty()) {
        engine::Log::Warning("The item catalogue holds no item of type " +
                             std::to_string(static_cast<int>(itemType)) + ".");
        return nullptr;
    }
    if (candidates.size() == 1) return candidates.front();
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

}  // namespace Quorvanta::GameName
