#include "game/ui/collect_money_display_text.hpp"

#include "engine/core/game_object.hpp"
#include "game/progression/level_manager.hpp"

namespace {
constexpr const char* kBaseText = "<sprite index=0> {0}";
}

void CollectMoneyDisplayText::Construct(LevelManager* levelManager) {
    _levelManager = levelManager;
    if (!_moneyText) _moneyText = GetComponent<engine::RichTextLabel>();
    _text = std::make_unique<TweenableText>(_moneyText, kBaseText);
}

void CollectMoneyDisplayText::SetMoney(int money) {
    // A pile may report before this counter was injected (both are set up in one pass).
    if (!_text) return;
    _latestMoney = money;
    if (money != 0 && _moneyText) _moneyText->gameObject().SetActive(true);
    _text->AnimateTo(static_cast<float>(money), *this).OnComplete([this, money] {
        if (money == _latestMoney) _text->ShowWhole(money);
        // An amount shown since this call keeps the label up.
        if (money == 0 && _latestMoney == 0 && _moneyText) _moneyText->gameObject().SetActive(false);
    });
}

TROWEL_COMPONENT(CollectMoneyDisplayText, "CollectMoneyDisplayText", TROWEL_FIELD(_moneyText))
