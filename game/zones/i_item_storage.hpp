/*
 * Describes a store that tracks how many items it has against a maximum, not which ones: adding
 * and removing take no item, and a change event carries its kind.
 */
#pragma once

#include "engine/flow/event.hpp"
#include "game/data/data_enums.hpp"
#include "game/zones/zone_enums.hpp"

// A place that holds a count of items of one type.
class IItemStorage {
public:
    virtual ~IItemStorage() = default;

    virtual engine::Event<StorageChangeType>& OnStorageChanged() = 0;
    virtual int MaxCapacity() const = 0;
    virtual void SetMaxCapacity(int value) = 0;
    // The number of items held, not the room left: DropZone accepts while this is below
    // MaxCapacity.
    virtual int CurrentCapacity() const = 0;
    virtual void SetCurrentCapacity(int value) = 0;
    virtual DataObjects::ItemType ItemType() const = 0;
    virtual void SetItemType(DataObjects::ItemType value) = 0;
    virtual void InitializeStorage(int maxCapacity, int currentCapacity, DataObjects::ItemType itemType) = 0;
    virtual bool AddItem() = 0;
    virtual bool RemoveItem() = 0;
    virtual bool IsValidItem(DataObjects::ItemType itemType) = 0;
    virtual void ChangeItemType(DataObjects::ItemType newItemType) = 0;
    virtual void ClearStorage() = 0;
};
