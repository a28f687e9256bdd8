/*
 * Lists the kinds of zones, player actions, item movers and storage changes, and registers each
 * enum's names for reflection. The numbers do not carry over between enums: Dig is 2 as a ZoneType
 * but 3 as a PlayerActionType, so one must not be cast to the other.
 */
#pragma once

#include "engine/content/reflect.hpp"

// Stored as 32-bit integers; the values are fixed.
enum class ZoneType {
    Pickup = 0,
    Drop = 1,
    Dig = 2,
    Clean = 3,
    Donate = 4,
    Complete = 5,
    Upgrade = 6,
    Collect = 7
};
TROWEL_ENUM(ZoneType, Pickup, Drop, Dig, Clean, Donate, Complete, Upgrade, Collect)

enum class PlayerActionType { None = 0, Pickup = 1, Drop = 2, Dig = 3, Clean = 4, Donate = 5 };
TROWEL_ENUM(PlayerActionType, None, Pickup, Drop, Dig, Clean, Donate)

enum class ItemMoverType { TimeBased = 0, DurationBased = 1 };
TROWEL_ENUM(ItemMoverType, TimeBased, DurationBased)

enum class StorageChangeType { ItemAdded = 0, ItemRemoved = 1, ItemType = 2 };
TROWEL_ENUM(StorageChangeType, ItemAdded, ItemRemoved, ItemType)
