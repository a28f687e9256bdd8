#pragma once

#include <string>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/content/reflect.hpp"

#include "game/data/item.hpp"

namespace Quorvanta::GameName {

// The item catalogue: authored data, read only.
class ItemDatabase : public engine::Asset {
    TROWEL_REFLECTED;

public:
    std::vector<DataObjects::Item> Items;

    // The first item, in catalogue order, whose lower-case id matches; null when none does.
    const DataObjects::Item* GetItem(const std::string& itemId) const;
    // One of the items of this type, drawn with the shared random source when there are
    // several; null (with a warning) when the catalogue has none.
    const DataObjects::Item* GetRandomItemOfType(DataObjects::ItemType itemType) const;

    void CheckData(engine::DataFaults& faults) const override;

private:
    const DataObjects::Item* FirstItemOfType(DataObjects::ItemType itemType) const;
};

}  // namespace Quorvanta::GameName
