/*
 * Shows the child of itemBase chosen by index and hides the others; an index out of range leaves
 * them all hidden.
 */
#include "game/display/backpack_item.hpp"

#include <algorithm>

#include "engine/core/log.hpp"

void BackpackItem::Activate(int index, const std::string& itemId) {
    currentIndex = index;
    currentItemId = itemId;
    if (!itemBase) return;

    for (engine::Transform* child : itemBase->children()) {
        objs.emplace_back(child);
        child->gameObject().SetActive(false);
    }
    // Index 0 is the lowest child, and equal heights keep their child order. Sorting must precede
    // the move below, which changes the chosen child's height.
    std::stable_sort(objs.begin(), objs.end(),
                     [](const auto& a, const auto& b) { return a->position().y < b->position().y; });
    if (index < 0 || index >= static_cast<int>(objs.size())) return;

    engine::Log::Info("Activate");
    engine::Transform& chosen = *objs[static_cast<size_t>(index)];
    chosen.gameObject().SetActive(true);
    chosen.SetLocalPosition(engine::Vector3::zero());
}

TROWEL_COMPONENT(BackpackItem, "BackpackItem", TROWEL_FIELD(itemBase))
