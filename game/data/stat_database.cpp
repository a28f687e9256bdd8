#include "game/data/stat_database.hpp"

namespace Quorvanta::GameName {

TROWEL_ASSET(StatDatabase, "Quorvanta.GameName.StatDatabase", TROWEL_FIELD(Stats))

const DataObjects::Stat* StatDatabase::FindStat(const std::string& statId) const {
    for (const auto& stat : Stats)
        if (stat.StatId == statId) return &stat;
    return nullptr;
}

const DataObjects::Stat& StatDatabase::GetStat(const std::string& statId) const {
    if (const DataObjects::Stat* stat = FindStat(statId)) return *stat;
    throw StatNotFoundError("The stat catalogue holds no stat \"" + statId + "\".");
}

}  // namespace Quorvanta::GameName
