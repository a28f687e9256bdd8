#include "game/zones/dispose_zone.hpp"

void DisposeZone::Construct(Quorvanta::GameName::ItemDatabase* itemDatabase) {
    _itemDatabase = itemDatabase;
}

bool DisposeZone::ReceiveItem(const std::string&, std::function<void(bool)> success) {
    if (success) success(true);
    return true;
}

TROWEL_COMPONENT(DisposeZone, "DisposeZone", TROWEL_BASE(ZoneBase),
                 ::engine::MakeField<Self>("OnItemReceive", &Self::_onItemReceive))
