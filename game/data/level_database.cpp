/*
 * Checks the level catalogue's numbers and turns a level's counted entries into a shuffled list of
 * item ids. Both lookups take a zero-based index and answer one outside the catalogue with an
 * empty result instead of an exception.
 */
#include "game/data/level_database.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/core/float_text.hpp"
#include "engine/core/random.hpp"

namespace Quorvanta::GameName {

TROWEL_ASSET(LevelDatabase, "Quorvanta.GameName.LevelDatabase", TROWEL_FIELD(baseYield),
             TROWEL_FIELD(relicMultiplier), TROWEL_FIELD(Levels))

void LevelDatabase::CheckData(engine::DataFaults& faults) const {
    if (baseYield < 0)
        faults.push_back({"baseYield", "a yield cannot be negative, is " + std::to_string(baseYield)});
    // The test is negated so that NaN, which fails every comparison, is reported too.
    if (!(relicMultiplier >= 0 && std::isfinite(relicMultiplier)))
        faults.push_back(
            {"relicMultiplier", "a yield cannot be negative, is " + engine::FloatText(relicMultiplier)});
    for (size_t i = 0; i < Levels.size(); ++i)
        for (size_t j = 0; j < Levels[i].LevelItems.size(); ++j) {
            const int count = Levels[i].LevelItems[j].Count;
            // The upper bound keeps the list that GetItemList builds from growing without limit.
            if (count < 0 || count > kMaxItemCount)
                faults.push_back(
                    {"Levels[" + std::to_string(i) + "].LevelItems[" + std::to_string(j) + "].Count",
                     "must be between 0 and " + std::to_string(kMaxItemCount) + ", is " +
                         std::to_string(count)});
        }
}

const DataObjects::Level* LevelDatabase::GetLevel(int levelIndex) const {
    // In an empty catalogue even index 0 gives null, since 0 + 1 > 0.
    if (levelIndex < 0 || levelIndex + 1 > static_cast<int>(Levels.size())) return nullptr;
    return &Levels[static_cast<size_t>(levelIndex)];
}

std::optional<std::vector<std::string>> LevelDatabase::GetItemList(int levelIndex) const {
    const DataObjects::Level* level = GetLevel(levelIndex);
    // No value means no such level; a level without finds gives an empty list.
    if (!level) return std::nullopt;

    std::vector<std::string> expanded;
    // Counts of 2 for A and 1 for B give A, A, B before the shuffle.
    for (const auto& entry : level->LevelItems)
        for (int i = 0; i < entry.Count; ++i) expanded.push_back(entry.ItemId);

    // A fresh generator per call, so two calls give independent orders; its seed comes from the
    // shared source so that a seeded run shuffles the same way again.
    std::mt19937 generator(engine::Random::Generator()());
    engine::Random::Shuffle(generator, expanded);
    return expanded;
}

}  // namespace Quorvanta::GameName
