/*
 * Reports success for an item without storing it or looking at its id.
 */
#include "game/zones/dispose_zone.hpp"

bool DisposeZone::ReceiveItem(const std::string&, std::function<void(bool)> success) {
    if (success) success(true);
    return true;
}

TROWEL_COMPONENT(DisposeZone, "DisposeZone", TROWEL_BASE(ReceiverZone))
