#include "game/zones/delivery_zone.hpp"

#include <algorithm>

#include "game/progression/game_manager.hpp"
#include "game/zones/catalogue_item_type.hpp"

void DeliveryZone::Construct(GameManager* gameManager, Quorvanta::GameName::ItemDatabase* itemDatabase) {
    _gameManager = gameManager;
    _itemDatabase = itemDatabase;
}

bool DeliveryZone::CanReceiveItem(DataObjects::ItemType itemType) {
    return std::find(acceptedItemTypes.begin(), acceptedItemTypes.end(), itemType) != acceptedItemTypes.end();
}

bool DeliveryZone::ReceiveItem(const std::string& itemId, std::function<void(bool)> success) {
    const auto itemType = CatalogueItemType(_itemDatabase, itemId);
    const bool received = itemType && CanReceiveItem(*itemType);
    if (success) success(received);
    return received;
}

TROWEL_COMPONENT(DeliveryZone, "DeliveryZone", TROWEL_BASE(ZoneBase), TROWEL_FIELD(acceptedItemTypes),
                 ::engine::MakeField<Self>("OnItemReceive", &Self::_onItemReceive))
