#pragma once

#include "engine/content/reflect.hpp"

namespace DataObjects {

// Stored as 32-bit integers; the values are part of the save format.
enum class ItemType { Soil = 0, Trash = 1, Valuable = 2, Bone = 3, Relic = 4, Key = 5 };
TROWEL_ENUM(ItemType, Soil, Trash, Valuable, Bone, Relic, Key)

enum class TutorialPhase { Phase1 = 0, Phase2 = 1, Disabled = 2 };
TROWEL_ENUM(TutorialPhase, Phase1, Phase2, Disabled)

enum class UnlockableState { Unlocked = 0, Locked = 1, Hidden = 2, Default = 3 };
TROWEL_ENUM(UnlockableState, Unlocked, Locked, Hidden, Default)

}  // namespace DataObjects
