#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"

namespace DataObjects {

struct UpgradeTier {
    int cost = 0;
    float value = 0;
};
TROWEL_RECORD(UpgradeTier, TROWEL_FIELD(cost), TROWEL_FIELD(value))

struct StatUI {
    std::string Name;
    std::string Icon;  // sprite name
};
TROWEL_RECORD(StatUI, TROWEL_FIELD(Name), TROWEL_FIELD(Icon))

// One upgradeable stat of the stat catalogue.
struct Stat {
    std::string StatId;
    float BaseValue = 1;
    DataObjects::StatUI StatUI;
    std::vector<UpgradeTier> UpgradeTiers;

    // Sum of the first `currentTier` tier values, in list order, in single precision.
    float UpgradeBonusValue(int currentTier) const;
};
TROWEL_RECORD(Stat, TROWEL_FIELD(StatId), TROWEL_FIELD(BaseValue), TROWEL_FIELD(StatUI),
              TROWEL_FIELD(UpgradeTiers))

// A stat's values at its bought tier.
struct SimpleStat {
    SimpleStat(int tier, float baseValue, float bonusValue)
        : Tier(tier), BaseValue(baseValue), BonusValue(bonusValue) {}
    int Tier;
    float BaseValue;
    float BonusValue;
};

// What the player gets from a stat at its tier: walking speed in units per second, the wait
// between two actions in seconds, and the finds the backpack holds.
float WalkingSpeedOf(const SimpleStat& stat);
float ActionSecondsOf(const SimpleStat& stat);
int CarryingCapacityOf(const SimpleStat& stat);

}  // namespace DataObjects
