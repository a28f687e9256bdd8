#pragma once

#include <optional>
#include <string>

#include "engine/core/ref.hpp"
#include "game/data/item_database.hpp"

// The type of the catalogue item with this id; none when the catalogue lacks it.
inline std::optional<DataObjects::ItemType> CatalogueItemType(
    const engine::Ref<Quorvanta::GameName::ItemDatabase>& itemDatabase, const std::string& itemId) {
    if (!itemDatabase) return std::nullopt;
    const DataObjects::Item* item = itemDatabase->GetItem(itemId);
    if (!item) return std::nullopt;
    return item->ItemType;
}
