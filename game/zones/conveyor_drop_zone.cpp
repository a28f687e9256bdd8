#include "game/zones/conveyor_drop_zone.hpp"

#include "game/zones/catalogue_item_type.hpp"

void ConveyorDropZone::Construct(Quorvanta::GameName::ItemDatabase* itemDatabase) {
    _itemDatabase = itemDatabase;
}

void ConveyorDropZone::Start() {
    itemMover = target ? target->GetComponent<IItemMover>() : nullptr;
    _storage = nullptr;
}

void ConveyorDropZone::InitializeReceiver(IItemStorage* storage) {
    _storage = storage;
}

bool ConveyorDropZone::CanReceiveItem(DataObjects::ItemType itemType) {
    if (!_storage) return false;
    return itemType == _storage->ItemType();
}

bool ConveyorDropZone::ReceiveItem(const std::string& itemId, std::function<void(bool)> success) {
    const auto itemType = CatalogueItemType(_itemDatabase, itemId);
    if (!itemType || !itemMover) return false;
    if (!itemMover->InsertItem(*itemType)) return false;
    if (success) success(true);
    _onItemReceive.Raise();
    return true;
}

TROWEL_COMPONENT(ConveyorDropZone, "ConveyorDropZone", TROWEL_BASE(ZoneBase),
                 ::engine::MakeField<Self>("OnItemReceive", &Self::_onItemReceive), TROWEL_FIELD(target))
