/*
 * Declares a receiver whose acceptance depends on a list of types rather than on a storage, so
 * Construct and the list are its whole setup.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "game/data/item_database.hpp"
#include "game/zones/receiver_zone.hpp"

class GameManager;

// Accepts items of the listed types without keeping them.
class DeliveryZone : public ReceiverZone {
    TROWEL_REFLECTED;

public:
    std::vector<DataObjects::ItemType> acceptedItemTypes;

    void Construct(GameManager* gameManager, Quorvanta::GameName::ItemDatabase* itemDatabase);

    // Does nothing on purpose: the type list alone decides, so no storage is needed.
    void InitializeReceiver(IItemStorage*) override {}
    bool CanReceiveItem(DataObjects::ItemType itemType) override;
    bool ReceiveItem(const std::string& itemId, std::function<void(bool)> success) override;

private:
    engine::Ref<GameManager> _gameManager;
};
