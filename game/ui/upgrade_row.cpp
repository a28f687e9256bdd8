/*
 * Draws one stat's upgrade state and forwards clicks to the stat manager. Init stores the
 * services, subscribes to money and stat changes and draws once; from then on either event reruns
 * UpdateData, which rebuilds the row from the managers. OnClick does no drawing of its own.
 */
#include "game/ui/upgrade_row.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/math/color.hpp"
#include "game/progression/game_manager.hpp"
#include "game/progression/stat_manager.hpp"

void UpgradeRow::Init(const std::string& statId, StatManager* statManager, GameManager* gameManager) {
    _statId = statId;
    _statManager = statManager;
    _gameManager = gameManager;
    engine::Ref<UpgradeRow> self = *this;
    // The event passes the new amount, which UpdateData does not take, so a lambda drops it. It
    // tests its reference first because the row may be gone when money changes.
    _gameManager->OnMoneyChanged.Add([self](int) {
        if (self) self->UpdateData();
    });
    _statManager->OnStatsChanged.Add(this, &UpgradeRow::UpdateData);
    // A missing stat is only logged; the subscriptions stay, and UpdateData returns early for it.
    if (!_statManager->HasStat(_statId)) {
        std::string warning = "Upgrade row stat not found: ";
        warning += _statId;
        engine::Log::Warning(warning);
    }
    UpdateData();
}

// TierPips(2, 4) gives two lit pips, then two unlit ones. A total of 0 gives an empty string, and
// a bought count above the total lights them all.
std::string UpgradeRow::TierPips(int bought, int total) {
    std::string pips;
    for (int i = 0; i < total; ++i)
        pips += i < bought ? "<sprite name=\"pip_on\">" : "<sprite name=\"pip_off\">";
    return pips;
}

void UpgradeRow::UpdateData() {
    // An unknown stat would throw inside every money change; such a row is left as it is.
    if (!_statManager->HasStat(_statId)) return;
    _stat = _statManager->GetStat(_statId);
    if (icon) icon->SetSprite(_stat.StatUI.Icon);
    if (titleText) titleText->SetText(_stat.StatUI.Name);
    if (tierText)
        tierText->SetText(
            TierPips(_statManager->GetSimpleStat(_statId).Tier, static_cast<int>(_stat.UpgradeTiers.size())));

    const engine::Color grey(0.5f, 0.5f, 0.5f, 1.0f);
    // A maxed stat has no next price, so this branch returns before CanUpgrade and GetPrice are
    // asked.
    if (_statManager->IsMax(_statId)) {
        if (priceText) {
            priceText->SetText("Max");
            priceText->SetColor(grey);
        }
        if (buyButton) buyButton->SetInteractable(false);
        return;
    }

    // One answer drives both the price colour and the button, so they cannot disagree.
    const bool interactable = _statManager->CanUpgrade(_statId);
    if (priceText) {
        std::string text = "<sprite=0> ";
        text += std::to_string(_statManager->GetPrice(_statId));
        priceText->SetText(std::move(text));
        priceText->SetColor(interactable ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : grey);
    }
    if (buyButton) buyButton->SetInteractable(interactable);
}

void UpgradeRow::OnClick() {
    // Covers a click that arrives before Init, as well as an unknown stat id.
    if (!_statManager || !_statManager->HasStat(_statId)) return;
    _statManager->UpgradeStat(_statId);
}

TROWEL_COMPONENT(UpgradeRow, "UpgradeRow", TROWEL_FIELD(icon), TROWEL_FIELD(titleText),
                 TROWEL_FIELD(priceText), TROWEL_FIELD(buyButton), TROWEL_FIELD(tierText),
                 TROWEL_METHOD(OnClick))
