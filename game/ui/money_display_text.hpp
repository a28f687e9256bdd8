/*
 * Ties a money source to a label through an animated text; Construct must run before a money
 * change can be handled.
 */
#pragma once

#include <memory>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/ui/tweenable_text.hpp"

class GameManager;

// The HUD counter of the player's money.
class MoneyDisplayText : public engine::Component {
    TROWEL_REFLECTED;

public:
    void Construct(GameManager* gameManager);
    void OnMoneyChanged(int money);

    // Null until Construct has created the text.
    const TweenableText* text() const { return _text.get(); }

private:
    engine::Ref<GameManager> _gameManager;
    engine::Ref<engine::RichTextLabel> _moneyText;
    std::unique_ptr<TweenableText> _text;
};
