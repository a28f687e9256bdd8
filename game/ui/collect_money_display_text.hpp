#pragma once

#include <memory>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/ui/tweenable_text.hpp"

class LevelManager;

// The counter label of a money pile; hidden while the pile is empty.
class CollectMoneyDisplayText : public engine::Component {
    TROWEL_REFLECTED;

public:
    void Construct(LevelManager* levelManager);
    void SetMoney(int money);

    const TweenableText* text() const { return _text.get(); }

private:
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<engine::RichTextLabel> _moneyText;
    std::unique_ptr<TweenableText> _text;
    int _latestMoney = 0;  // amount of the latest SetMoney
};
