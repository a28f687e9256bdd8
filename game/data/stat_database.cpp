/*
 * Looks up stats by id and checks the stat catalogue. CheckData first reports missing stats, then
 * examines each entry, and passes the three stats the game needs to CheckTiers only when their own
 * numbers are in range. CheckTiers then works out the player's figure at each tier with the same
 * functions the figures are defined by.
 */
#include "game/data/stat_database.hpp"

#include <cmath>
#include <set>

#include "engine/core/float_text.hpp"

namespace Quorvanta::GameName {

TROWEL_ASSET(StatDatabase, "Quorvanta.GameName.StatDatabase", TROWEL_FIELD(Stats))

const DataObjects::Stat* StatDatabase::FindStat(const std::string& statId) const {
    // With a repeated id the first entry wins. The pointer leads into Stats, so it must not be
    // kept across a change to that list.
    for (const auto& stat : Stats)
        if (stat.StatId == statId) return &stat;
    return nullptr;
}

namespace {

// The player's figure from one of the stats the game needs, at a tier with its bonus.
float FigureAt(const DataObjects::Stat& stat, int tier, float bonus) {
    const DataObjects::SimpleStat s(tier, stat.BaseValue, bonus);
    if (stat.StatId == "WalkingSpeed") return DataObjects::WalkingSpeedOf(s);
    if (stat.StatId == "ActionSpeed") return DataObjects::ActionSecondsOf(s);
    return static_cast<float>(DataObjects::CarryingCapacityOf(s));
}

}  // namespace

// Every tier must leave the player able to walk, act and carry: a speed or a wait of zero or
// below, or a backpack that holds nothing, stalls the level once bought.
void StatDatabase::CheckTiers(const DataObjects::Stat& stat, const std::string& at,
                              engine::DataFaults& faults) {
    const bool capacity = stat.StatId == "CarryingCapacity";
    const float least = capacity ? 1 : 0;
    // The bonus summed as UpgradeBonusValue sums it, in one pass for a long list of tiers.
    float bonus = 0;
    // Tier 0 is the base value alone, and the last pass covers the full list. The figure is taken
    // before the tier's value is added, so tier t carries the first t values. An ActionSpeed of
    // base 1 with steps 0.5 and 0.5 gives 1, 0.5 and 0, and the fault names UpgradeTiers[1].
    for (int tier = 0; tier <= static_cast<int>(stat.UpgradeTiers.size()); ++tier) {
        const float figure = FigureAt(stat, tier, bonus);
        if (tier < static_cast<int>(stat.UpgradeTiers.size()))
            bonus += stat.UpgradeTiers[static_cast<size_t>(tier)].value;
        // Capacity is judged after rounding: a base of 0.4 is above zero but holds 0 finds, and
        // fails here at tier 0.
        if ((capacity ? figure >= least : figure > least) && figure <= kMaxStatValue) continue;
        const std::string field =
            tier == 0 ? at + ".BaseValue" : at + ".UpgradeTiers[" + std::to_string(tier - 1) + "].value";
        std::string what = tier == 0 ? "brings " : "tier " + std::to_string(tier) + " brings ";
        what += stat.StatId + " to " +
                (capacity ? std::to_string(static_cast<int>(figure)) : engine::FloatText(figure)) +
                "; it must stay " + (capacity ? "at least 1" : "greater than 0") + " and at most " +
                std::to_string(static_cast<int>(kMaxStatValue));
        faults.push_back({field, what});
        // Later tiers build on the same bonus, so only the first failing one is reported.
        return;
    }
}

void StatDatabase::CheckData(engine::DataFaults& faults) const {
    for (const char* id : {"WalkingSpeed", "ActionSpeed", "CarryingCapacity"})
        if (!FindStat(id)) faults.push_back({"Stats", std::string("the stat \"") + id + "\" is missing"});
    std::set<std::string> ids;
    for (size_t i = 0; i < Stats.size(); ++i) {
        const std::string at = "Stats[" + std::to_string(i) + "]";
        if (!ids.insert(Stats[i].StatId).second)
            faults.push_back({at + ".StatId", "stat id \"" + Stats[i].StatId + "\" is used twice"});
        // A speed or a capacity of zero leaves the player stuck or unable to carry anything.
        const bool needed = Stats[i].StatId == "WalkingSpeed" || Stats[i].StatId == "ActionSpeed" ||
                            Stats[i].StatId == "CarryingCapacity";
        // Negated so that NaN is reported as well.
        if (needed && !(Stats[i].BaseValue > 0 && Stats[i].BaseValue <= kMaxStatValue))
            faults.push_back({at + ".BaseValue", "must be greater than 0 and at most " +
                                                     std::to_string(static_cast<int>(kMaxStatValue)) +
                                                     ", is " + engine::FloatText(Stats[i].BaseValue)});
        // One NaN or infinite step would spoil the running bonus for every later tier, so
        // CheckTiers is skipped unless all steps are in range.
        bool tiersInRange = true;
        for (size_t t = 0; t < Stats[i].UpgradeTiers.size(); ++t)
            if (!(std::fabs(Stats[i].UpgradeTiers[t].value) <= kMaxStatValue)) {
                tiersInRange = false;
                faults.push_back({at + ".UpgradeTiers[" + std::to_string(t) + "].value",
                                  "must be between -" + std::to_string(static_cast<int>(kMaxStatValue)) +
                                      " and " + std::to_string(static_cast<int>(kMaxStatValue))});
            }
        if (needed && tiersInRange && Stats[i].BaseValue > 0 && Stats[i].BaseValue <= kMaxStatValue)
            CheckTiers(Stats[i], at, faults);
    }
    // Prices are checked for every stat, not just the needed ones.
    for (size_t i = 0; i < Stats.size(); ++i)
        for (size_t t = 0; t < Stats[i].UpgradeTiers.size(); ++t)
            if (Stats[i].UpgradeTiers[t].cost < 0)
                faults.push_back(
                    {"Stats[" + std::to_string(i) + "].UpgradeTiers[" + std::to_string(t) + "].cost",
                     "a price cannot be negative"});
}

const DataObjects::Stat& StatDatabase::GetStat(const std::string& statId) const {
    if (const DataObjects::Stat* stat = FindStat(statId)) return *stat;
    throw StatNotFoundError("The stat catalogue holds no stat \"" + statId + "\".");
}

}  // namespace Quorvanta::GameName
