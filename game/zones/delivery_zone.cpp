/*
 * Accepts or refuses an item purely by its catalogue type and stores nothing.
 */
#include "game/zones/delivery_zone.hpp"

#include <algorithm>

#include "game/progression/game_manager.hpp"

void DeliveryZone::Construct(GameManager* gameManager, Quorvanta::GameName::ItemDatabase* itemDatabase) {
    _gameManager = gameManager;
    _itemDatabase = itemDatabase;
}

bool DeliveryZone::CanReceiveItem(DataObjects::ItemType itemType) {
    // An empty list accepts nothing, and duplicates in it make no difference.
    return std::find(acceptedItemTypes.begin(), acceptedItemTypes.end(), itemType) != acceptedItemTypes.end();
}

bool DeliveryZone::ReceiveItem(const std::string& itemId, std::function<void(bool)> success) {
    const auto itemType = ItemTypeOf(itemId);
    const bool received = itemType && CanReceiveItem(*itemType);
    // The callback, when given, runs for refusals too, so a caller hears false as well as true; an
    // id without a known type counts as refused.
    if (success) success(received);
    return received;
}

TROWEL_COMPONENT(DeliveryZone, "DeliveryZone", TROWEL_BASE(ReceiverZone), TROWEL_FIELD(acceptedItemTypes))
