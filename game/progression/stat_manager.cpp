/*
 * Turns stored tier numbers into stat values and prices, and sells upgrades. Every lookup passes
 * through TierOf, so a stored number is first brought into the range of the catalogue. UpgradeStat
 * takes the price through GameManager, saves the new tier and then raises OnStatsChanged, which
 * makes LevelManager recompute its capacity.
 */
#include "game/progression/stat_manager.hpp"

#include <algorithm>

#include "framework/save/save_batch.hpp"
#include "game/progression/game_manager.hpp"

using Quorvanta::Lite::Utils::OrderedDictionary;
using Quorvanta::Lite::Utils::SaveMode;

void StatManager::Construct(Quorvanta::Lite::Utils::ISaveSystem* saveSystem, GameManager* gameManager,
                            Quorvanta::GameName::StatDatabase* statDatabase) {
    _saveSystem = saveSystem;
    _gameManager = gameManager;
    _statDatabase = statDatabase;
    statTiers = _saveSystem->GetValue<OrderedDictionary<std::string, int>>("statTiers", {});
}

const DataObjects::Stat& StatManager::GetStat(const std::string& statId) const {
    return _statDatabase->GetStat(statId);
}

bool StatManager::HasStat(const std::string& statId) const {
    return _statDatabase->FindStat(statId) != nullptr;
}

int StatManager::TierOf(const DataObjects::Stat& stat) const {
    const int* stored = statTiers.Find(stat.StatId);
    if (!stored) return 0;
    // With 3 tiers, a stored 7 becomes 3 and a stored -1 becomes 0; a stat never bought has no
    // entry and counts as 0.
    return std::clamp(*stored, 0, static_cast<int>(stat.UpgradeTiers.size()));
}

DataObjects::SimpleStat StatManager::GetSimpleStat(const std::string& statId) const {
    const DataObjects::Stat& stat = GetStat(statId);
    const int tier = TierOf(stat);
    return DataObjects::SimpleStat(tier, stat.BaseValue, stat.UpgradeBonusValue(tier));
}

bool StatManager::CanUpgrade(const std::string& statId) const {
    const DataObjects::Stat& stat = GetStat(statId);
    const int tier = TierOf(stat);
    if (tier >= static_cast<int>(stat.UpgradeTiers.size())) return false;
    // The current tier is also the index of the next purchase: at tier 1 the price is
    // UpgradeTiers[1].cost. The maximum must be ruled out first, as that index would lie past the
    // end.
    return _gameManager->Money() >= stat.UpgradeTiers[static_cast<size_t>(tier)].cost;
}

bool StatManager::UpgradeStat(const std::string& statId) {
    const DataObjects::Stat& stat = GetStat(statId);
    if (!CanUpgrade(statId)) return false;
    const int tier = TierOf(stat);
    // The price and the tier are written together: a crash must not keep one without the other.
    const Quorvanta::Lite::Utils::SaveBatch batch(_saveSystem.get());
    // CanUpgrade has just confirmed the balance, so the result is not tested again.
    _gameManager->RemoveMoney(stat.UpgradeTiers[static_cast<size_t>(tier)].cost);
    statTiers.Set(statId, tier + 1);
    _saveSystem->SetValue("statTiers", statTiers, SaveMode::Force);
    // Raised after the tier is set, so handlers that call GetSimpleStat get the new value.
    OnStatsChanged.Raise();
    return true;
}

int StatManager::GetPrice(const std::string& statId) const {
    const DataObjects::Stat& stat = GetStat(statId);
    const int tier = TierOf(stat);
    if (tier >= static_cast<int>(stat.UpgradeTiers.size())) return 0;
    return stat.UpgradeTiers[static_cast<size_t>(tier)].cost;
}

bool StatManager::IsMax(const std::string& statId) const {
    const DataObjects::Stat& stat = GetStat(statId);
    return TierOf(stat) >= static_cast<int>(stat.UpgradeTiers.size());
}

TROWEL_COMPONENT(StatManager, "StatManager", TROWEL_FIELD(OnStatsChanged))
