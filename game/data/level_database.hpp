#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/content/reflect.hpp"

#include "game/data/level.hpp"

namespace Quorvanta::GameName {

// The level catalogue: level number n is entry n - 1 and plays in scene n.
class LevelDatabase : public engine::Asset {
    TROWEL_REFLECTED;

public:
    int baseYield = 15;
    float relicMultiplier = 0.15f;
    std::vector<DataObjects::Level> Levels;

    // The most finds of one kind a level may list: each becomes an entry of the stored find list.
    static constexpr int kMaxItemCount = 10000;

    const DataObjects::Level* GetLevel(int levelIndex) const;
    void CheckData(engine::DataFaults& faults) const override;
    // The level's finds, each repeated by its count, in a fresh random order per call.
    std::optional<std::vector<std::string>> GetItemList(int levelIndex) const;
};

}  // namespace Quorvanta::GameName
