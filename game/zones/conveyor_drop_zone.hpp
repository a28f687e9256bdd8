#pragma once

#include <functional>
#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/game_object.hpp"
#include "game/zones/i_item_mover.hpp"
#include "game/zones/receiver_zone.hpp"

// Hands received items straight to a mover.
class ConveyorDropZone : public ReceiverZone {
    TROWEL_REFLECTED;

public:
    engine::Ref<IItemMover> itemMover;       // the mover on `target`, found at start
    engine::Ref<engine::GameObject> target;  // the mover's object

    void Start() override;

    bool CanReceiveItem(DataObjects::ItemType itemType) override;
    bool ReceiveItem(const std::string& itemId, std::function<void(bool)> success) override;
};
