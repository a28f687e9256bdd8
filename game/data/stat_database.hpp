#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/content/reflect.hpp"

#include "game/data/stat.hpp"

namespace Quorvanta::GameName {

// Asking for a stat the catalogue does not hold: the operation that asked is abandoned.
class StatNotFoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StatDatabase : public engine::Asset {
    TROWEL_REFLECTED;

public:
    std::vector<DataObjects::Stat> Stats;

    // Exact, case-sensitive match; throws StatNotFoundError when absent.
    const DataObjects::Stat& GetStat(const std::string& statId) const;
    const DataObjects::Stat* FindStat(const std::string& statId) const;

    // The largest base value or tier step a stat may have.
    static constexpr float kMaxStatValue = 10000;
    void CheckData(engine::DataFaults& faults) const override;

private:
    static void CheckTiers(const DataObjects::Stat& stat, const std::string& at, engine::DataFaults& faults);
};

}  // namespace Quorvanta::GameName
