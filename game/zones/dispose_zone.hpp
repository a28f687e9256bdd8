/*
 * Declares a receiver that says yes to every item type.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/content/reflect.hpp"
#include "game/zones/receiver_zone.hpp"

// Takes every item; it simply vanishes.
class DisposeZone : public ReceiverZone {
    TROWEL_REFLECTED;

public:
    // The storage is ignored, since received items are not counted here.
    void InitializeReceiver(IItemStorage*) override {}
    bool CanReceiveItem(DataObjects::ItemType) override { return true; }
    bool ReceiveItem(const std::string& itemId, std::function<void(bool)> success) override;
};
