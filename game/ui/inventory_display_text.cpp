/*
 * Keeps the backpack counter in step with two events: an inventory change animates the number,
 * while a stats change only swaps the capacity after the slash. Construct must run first, since
 * both handlers use the _text it creates.
 */
#include "game/ui/inventory_display_text.hpp"

#include "game/progression/level_manager.hpp"
#include "game/progression/stat_manager.hpp"

void InventoryDisplayText::Construct(LevelManager* levelManager, StatManager* statManager) {
    _levelManager = levelManager;
    _statManager = statManager;
    if (!_inventoryText) _inventoryText = GetComponent<engine::RichTextLabel>();
    _statManager->OnStatsChanged.Add(this, &InventoryDisplayText::OnCapacityChanged);
    _levelManager->OnInventoryChanged.Add(this, &InventoryDisplayText::OnInventoryChanged);
    _text = std::make_unique<TweenableText>(_inventoryText, BaseText());
    // Sets the count directly, so the label starts at the carried amount instead of counting up
    // from 0.
    _text->SetCurrent(static_cast<float>(_levelManager->InventoryCount()));
}

void InventoryDisplayText::OnInventoryChanged() {
    _text->AnimateTo(static_cast<float>(_levelManager->InventoryCount()), *this);
}

// The level manager refreshed its capacity in an earlier handler of the same change.
void InventoryDisplayText::OnCapacityChanged() {
    _text->SetBaseText(BaseText());
}

// With maxCapacity 20 the text ends in {0}/20; TweenableText puts the carried count in place of
// {0}.
std::string InventoryDisplayText::BaseText() const {
    std::string text = "<sprite name=\"dirt\"> {0}/";
    text += std::to_string(_levelManager->maxCapacity);
    return text;
}

TROWEL_COMPONENT(InventoryDisplayText, "InventoryDisplayText", TROWEL_FIELD(_inventoryText))
