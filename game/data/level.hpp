#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"

namespace DataObjects {

struct LevelItem {
    std::string ItemId;  // as authored, or the placeholder "Trash"
    int Count = 0;
};
TROWEL_RECORD(LevelItem, TROWEL_FIELD(ItemId), TROWEL_FIELD(Count))

// One entry of the level catalogue; its position is the level number minus one.
struct Level {
    std::string LevelId;
    std::string CollectableId;
    std::vector<LevelItem> LevelItems;
};
TROWEL_RECORD(Level, TROWEL_FIELD(LevelId), TROWEL_FIELD(CollectableId), TROWEL_FIELD(LevelItems))

}  // namespace DataObjects
