#pragma once

// Stored as 32-bit integers; the values are fixed.
enum class ZoneType { Pickup = 0, Drop = 1, Dig = 2, Clean = 3, Donate = 4, Complete = 5, Upgrade = 6, Collect = 7 };

enum class PlayerActionType { None = 0, Pickup = 1, Drop = 2, Dig = 3, Clean = 4, Donate = 5 };

enum class ItemMoverType { TimeBased = 0, DurationBased = 1 };

enum class StorageChangeType { ItemAdded = 0, ItemRemoved = 1, ItemType = 2 };
