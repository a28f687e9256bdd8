#pragma once

#include <string>
#include <utility>

#include "engine/content/reflect.hpp"
#include "game/zones/zone_base.hpp"

class InventoryRenderer;

// The shelf where cleaned finds wait for the player.
class PickupZone : public ZoneBase {
    TROWEL_REFLECTED;

public:
    engine::Ref<InventoryRenderer> inventoryRenderer;

    // The top find of the shelf (id, piece index), taken off it; ("", 0) when it is empty.
    std::pair<std::string, int> TakeItem();
};
