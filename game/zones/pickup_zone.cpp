/*
 * Takes one find off the shelf's renderer and returns its id and piece index, or an empty pair
 * when there is no renderer or no find.
 */
#include "game/zones/pickup_zone.hpp"

#include "game/display/inventory_renderer.hpp"

std::pair<std::string, int> PickupZone::TakeItem() {
    if (!inventoryRenderer) return {"", 0};
    const DataObjects::RenderedItem* find = inventoryRenderer->GetItem();
    if (!find) return {"", 0};
    // Copied first: removing the entry frees it.
    std::pair<std::string, int> taken{find->ItemId, find->ItemIndex};
    inventoryRenderer->RemoveItem(taken.first);
    return taken;
}

TROWEL_COMPONENT(PickupZone, "PickupZone", TROWEL_BASE(ZoneBase), TROWEL_FIELD(inventoryRenderer))
