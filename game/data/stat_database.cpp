#include "game/data/stat_database.hpp"

#include <cmath>
#include <set>

#include "engine/core/float_text.hpp"

namespace Quorvanta::GameName {

TROWEL_ASSET(StatDatabase, "Quorvanta.GameName.StatDatabase", TROWEL_FIELD(Stats))

const DataObjects::Stat* StatDatabase::FindStat(const std::string& statId) const {
    for (const auto& stat : Stats)
        if (stat.StatId == statId) return &stat;
    return nullptr;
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
        if (needed && !(Stats[i].BaseValue > 0 && Stats[i].BaseValue <= kMaxStatValue))
            faults.push_back({at + ".BaseValue", "must be greater than 0 and at most " +
                                                     std::to_string(static_cast<int>(kMaxStatValue)) +
                                                     ", is " + engine::FloatText(Stats[i].BaseValue)});
        for (size_t t = 0; t < Stats[i].UpgradeTiers.size(); ++t)
            if (!(std::fabs(Stats[i].UpgradeTiers[t].value) <= kMaxStatValue))
                faults.push_back({at + ".UpgradeTiers[" + std::to_string(t) + "].value",
                                  "must be between -" + std::to_string(static_cast<int>(kMaxStatValue)) +
                                      " and " + std::to_string(static_cast<int>(kMaxStatValue))});
    }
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
