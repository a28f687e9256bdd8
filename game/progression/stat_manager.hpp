#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/flow/event.hpp"
#include "framework/save/isave_system.hpp"
#include "framework/save/ordered_dictionary.hpp"
#include "game/data/stat_database.hpp"

class GameManager;

// Owns the bought tier of each upgradeable stat and sells the next tier for money.
class StatManager : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Event<> OnStatsChanged;
    Quorvanta::Lite::Utils::OrderedDictionary<std::string, int> statTiers;

    void Construct(Quorvanta::Lite::Utils::ISaveSystem* saveSystem, GameManager* gameManager,
                   Quorvanta::GameName::StatDatabase* statDatabase);

    const DataObjects::Stat& GetStat(const std::string& statId) const;
    bool HasStat(const std::string& statId) const;
    DataObjects::SimpleStat GetSimpleStat(const std::string& statId) const;
    bool CanUpgrade(const std::string& statId) const;
    bool UpgradeStat(const std::string& statId);
    int GetPrice(const std::string& statId) const;
    bool IsMax(const std::string& statId) const;

private:
    // A stored tier beyond the catalogue's tiers (a shortened catalogue) counts as the maximum.
    int TierOf(const DataObjects::Stat& stat) const;

    engine::Ref<Quorvanta::Lite::Utils::ISaveSystem> _saveSystem;
    engine::Ref<GameManager> _gameManager;
    engine::Ref<Quorvanta::GameName::StatDatabase> _statDatabase;
};
