/*
 * Sums tier bonuses and turns a stat's base and bonus into the figure used in play.
 */
#include "game/data/stat.hpp"

#include <algorithm>

#include "engine/math/mathf.hpp"

namespace DataObjects {

float Stat::UpgradeBonusValue(int currentTier) const {
    float bonus = 0;
    // Tiers past the list's end add nothing more.
    const int count = std::min(currentTier, static_cast<int>(UpgradeTiers.size()));
    for (int i = 0; i < count; ++i) bonus += UpgradeTiers[static_cast<size_t>(i)].value;
    return bonus;
}

float WalkingSpeedOf(const SimpleStat& stat) {
    return stat.BaseValue * (stat.BonusValue + 1);
}

// The bonus is the fraction cut from the wait: 2 with 0.25 gives 1.5.
float ActionSecondsOf(const SimpleStat& stat) {
    return stat.BaseValue * (1 - stat.BonusValue);
}

int CarryingCapacityOf(const SimpleStat& stat) {
    return engine::Mathf::RoundToEvenInt(stat.BaseValue + stat.BonusValue);
}

}  // namespace DataObjects
