#include "game/data/stat.hpp"

#include <algorithm>

namespace DataObjects {

float Stat::UpgradeBonusValue(int currentTier) const {
    float bonus = 0;
    const int count = std::min(currentTier, static_cast<int>(UpgradeTiers.size()));
    for (int i = 0; i < count; ++i) bonus += UpgradeTiers[static_cast<size_t>(i)].value;
    return bonus;
}

}  // namespace DataObjects
