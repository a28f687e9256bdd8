/*
 * Shows the money amount by animating toward the value OnMoneyChanged delivers, after Construct
 * has set the stored amount directly.
 */
#include "game/ui/money_display_text.hpp"

#include "game/progression/game_manager.hpp"

namespace {
constexpr const char* kBaseText = "<sprite index=0> {0}";
}

void MoneyDisplayText::Construct(GameManager* gameManager) {
    _gameManager = gameManager;
    if (!_moneyText) _moneyText = GetComponent<engine::RichTextLabel>();
    _gameManager->OnMoneyChanged.Add(this, &MoneyDisplayText::OnMoneyChanged);
    // OnMoneyChanged uses _text without a check, so the text must exist before the call below.
    _text = std::make_unique<TweenableText>(_moneyText, kBaseText);
    // The stored amount shows from the first frame; the tween started here only confirms it.
    const int money = _gameManager->Money();
    OnMoneyChanged(money);
    _text->SetCurrent(static_cast<float>(money));
}

void MoneyDisplayText::OnMoneyChanged(int money) {
    _text->AnimateTo(static_cast<float>(money), *this);
}

TROWEL_COMPONENT(MoneyDisplayText, "MoneyDisplayText", TROWEL_FIELD(_moneyText))
