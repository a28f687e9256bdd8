#pragma once

#include <vector>

#include "engine/core/ref.hpp"

class UnlockableBase;

namespace DataObjects {

// What an unlockable costs and which unlockables must be unlocked before it.
struct UnlockRequirements {
    int money = 0;
    std::vector<engine::Ref<UnlockableBase>> requiredToUnlock;
};

}  // namespace DataObjects
