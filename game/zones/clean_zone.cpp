/*
 * Sorts incoming items onto one of two belts by their catalogue type. Construct must supply the
 * catalogue before InsertItem is called.
 */
#include "game/zones/clean_zone.hpp"

#include "engine/core/log.hpp"
#include "game/conveyor/conveyor_system.hpp"

void CleanZone::Construct(Quorvanta::GameName::ItemDatabase* itemDatabase) {
    _itemDatabase = itemDatabase;
}

void CleanZone::InsertItem(const std::string& itemId) {
    // The id "Nothing" marks an empty delivery and is dropped without a warning.
    if (itemId == "Nothing") return;
    const DataObjects::Item* item = _itemDatabase->GetItem(itemId);
    if (!item) {
        std::string text = "Item not found: ";
        text += itemId;
        engine::Log::Warning(text);
        return;
    }
    const bool trash = item->ItemType == DataObjects::ItemType::Trash;
    ConveyorSystem* belt = trash ? trashOutput.get() : cleanOutput.get();
    // There is no fallback to the other belt: trash arriving with only cleanOutput set is logged
    // and goes nowhere.
    if (!belt) {
        std::string text = trash ? "Clean zone has no trash belt for " : "Clean zone has no clean belt for ";
        text += item->ItemId();
        engine::Log::Warning(text);
        return;
    }
    belt->InsertItem(item->ItemId());
}

TROWEL_COMPONENT(CleanZone, "CleanZone", TROWEL_BASE(ZoneBase), TROWEL_FIELD(cleanOutput),
                 TROWEL_FIELD(trashOutput), TROWEL_METHOD(InsertItem))
