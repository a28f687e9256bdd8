#pragma once

#include <string>
#include <vector>

namespace DataObjects {

struct LevelItem {
    std::string ItemId;  // as authored, or the placeholder "Trash"
    int Count = 0;
};

// One entry of the level catalogue; its position is the level number minus one.
struct Level {
    std::string LevelId;
    std::string CollectableId;
    std::vector<LevelItem> LevelItems;
};

}  // namespace DataObjects
