#pragma once

#include <functional>
#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/game_object.hpp"
#include "game/zones/receiver_zone.hpp"

// Puts received items into a storage of one item type while it has room.
class DropZone : public ReceiverZone {
    TROWEL_REFLECTED;

public:
    engine::Ref<engine::GameObject> overrideStorage;  // the storage's object; this one when unset

    void Start() override;

    bool CanReceiveItem(DataObjects::ItemType itemType) override;
    bool ReceiveItem(const std::string& itemId, std::function<void(bool)> success) override;
};
