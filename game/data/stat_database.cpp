#include "game/data/stat_database.hpp"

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
