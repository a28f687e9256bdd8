/*
 * Binds the upgrade rows to their stats once and then opens or closes the panel on request.
 * Construct pairs upgradeRows and upgradeRowIds by index, and the rows keep themselves up to date
 * from there. Update polls the keyboard for the L and P keys.
 */
#include "game/ui/ui_manager.hpp"

#include <string>

#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/stat_manager.hpp"

void UIManager::Construct(StatManager* statManager, GameManager* gameManager) {
    _gameManager = gameManager;
    // With three rows and two ids, rows 0 and 1 are set up and row 2 only logs a warning; ids
    // beyond the last row are ignored.
    for (size_t i = 0; i < upgradeRows.size(); ++i) {
        // A row the editor left without a stat id stays blank rather than reading past the ids.
        if (i >= upgradeRowIds.size()) {
            std::string warning = "Upgrade row ";
            warning += std::to_string(i);
            warning += " has no stat id";
            engine::Log::Warning(warning);
            continue;
        }
        if (!upgradeRows[i]) continue;
        upgradeRows[i]->Init(upgradeRowIds[i], statManager, gameManager);
    }
}

void UIManager::ShowUpgradeUI() {
    if (upgradeUI) upgradeUI->SetActive(true);
}

void UIManager::HideUpgradeUI() {
    if (upgradeUI) upgradeUI->SetActive(false);
}

void UIManager::Update() {
    using engine::Input;
    using engine::KeyCode;
    // L does nothing until Construct has supplied the game manager, whereas P needs only the
    // panel.
    if (Input::GetKeyDown(KeyCode::L) && _gameManager) _gameManager->AddMoney(100);
    if (Input::GetKeyDown(KeyCode::P)) ShowUpgradeUI();
}

TROWEL_COMPONENT(UIManager, "UIManager", TROWEL_FIELD(upgradeUI), TROWEL_FIELD(upgradeRows),
                 TROWEL_FIELD(upgradeRowIds), TROWEL_METHOD(ShowUpgradeUI), TROWEL_METHOD(HideUpgradeUI))
