/*
 * Gives receiving zones the item catalogue and a lookup from item id to type.
 */
#include "game/zones/receiver_zone.hpp"

#include "game/zones/catalogue_item_type.hpp"

void ReceiverZone::Construct(Quorvanta::GameName::ItemDatabase* itemDatabase) {
    _itemDatabase = itemDatabase;
}

std::optional<DataObjects::ItemType> ReceiverZone::ItemTypeOf(const std::string& itemId) const {
    return CatalogueItemType(_itemDatabase, itemId);
}

// The event is registered without the leading underscore of its member name.
TROWEL_COMPONENT(ReceiverZone, "ReceiverZone", TROWEL_BASE(ZoneBase),
                 ::engine::MakeField<Self>("OnItemReceive", &Self::_onItemReceive))
