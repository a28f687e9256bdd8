/*
 * Splits the counter into a number that animates and a format text that holds the capacity, so
 * either can change without the other.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/ui/tweenable_text.hpp"

class LevelManager;
class StatManager;

// The HUD counter of the backpack: carried units over capacity.
class InventoryDisplayText : public engine::Component {
    TROWEL_REFLECTED;

public:
    void Construct(LevelManager* levelManager, StatManager* statManager);
    void OnInventoryChanged();

    // Null until Construct has run.
    const TweenableText* text() const { return _text.get(); }

private:
    std::string BaseText() const;
    void OnCapacityChanged();

    engine::Ref<LevelManager> _levelManager;
    engine::Ref<StatManager> _statManager;
    engine::Ref<engine::RichTextLabel> _inventoryText;
    // Running tweens call back into this object, so it must live as long as they do.
    std::unique_ptr<TweenableText> _text;
};
