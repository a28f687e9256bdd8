/*
 * Passes received items on to a storage looked up at Start, refusing those of unknown or different
 * type and those that find it full.
 */
#include "game/zones/drop_zone.hpp"

void DropZone::Start() {
    const engine::GameObject& holder = overrideStorage ? *overrideStorage : gameObject();
    _storage = holder.GetComponent<IItemStorage>();
}

bool DropZone::CanReceiveItem(DataObjects::ItemType itemType) {
    if (!_storage) return false;
    return itemType == _storage->ItemType() && _storage->CurrentCapacity() < _storage->MaxCapacity();
}

bool DropZone::ReceiveItem(const std::string& itemId, std::function<void(bool)> success) {
    const auto itemType = ItemTypeOf(itemId);
    if (!itemType || !CanReceiveItem(*itemType)) {
        if (success) success(false);
        return false;
    }
    const bool received = _storage->AddItem();
    // Listeners hear of the item before the callback runs, and only if the storage took it.
    if (received) _onItemReceive.Raise();
    if (success) success(received);
    return received;
}

TROWEL_COMPONENT(DropZone, "DropZone", TROWEL_BASE(ReceiverZone), TROWEL_FIELD(overrideStorage))
