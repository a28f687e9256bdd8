/*
 * Declares the panel and two parallel lists that together describe its rows; the panel itself can
 * be left unset, which turns showing and hiding into no-ops.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "game/ui/upgrade_row.hpp"

class GameManager;
class StatManager;

// Shows and hides the upgrade panel and sets up its rows.
class UIManager : public engine::Component {
    TROWEL_REFLECTED;

    engine::Ref<GameManager> _gameManager;

public:
    engine::Ref<engine::GameObject> upgradeUI;
    std::vector<engine::Ref<UpgradeRow>> upgradeRows;
    // Entry i is the stat id for upgradeRows[i], so reordering one list means reordering the
    // other.
    std::vector<std::string> upgradeRowIds;

    void Construct(StatManager* statManager, GameManager* gameManager);
    void ShowUpgradeUI();
    void HideUpgradeUI();
    void Update() override;
};
