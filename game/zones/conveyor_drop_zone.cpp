/*
 * Passes items on to a mover by type, keeping none itself. The mover is looked up once at start,
 * and CanReceiveItem refuses everything while no storage is set.
 */
#include "game/zones/conveyor_drop_zone.hpp"

void ConveyorDropZone::Start() {
    itemMover = target ? target->GetComponent<IItemMover>() : nullptr;
    _storage = nullptr;
}

bool ConveyorDropZone::CanReceiveItem(DataObjects::ItemType itemType) {
    if (!_storage) return false;
    return itemType == _storage->ItemType();
}

bool ConveyorDropZone::ReceiveItem(const std::string& itemId, std::function<void(bool)> success) {
    const auto itemType = ItemTypeOf(itemId);
    if (!itemType || !itemMover) return false;
    // A refusal returns false without calling success; on acceptance the callback runs before the
    // receive event is raised.
    if (!itemMover->InsertItem(*itemType)) return false;
    if (success) success(true);
    _onItemReceive.Raise();
    return true;
}

TROWEL_COMPONENT(ConveyorDropZone, "ConveyorDropZone", TROWEL_BASE(ReceiverZone), TROWEL_FIELD(target))
