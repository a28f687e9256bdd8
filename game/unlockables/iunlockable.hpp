#pragma once

#include "game/data/data_enums.hpp"

// Something the player can buy and whose state others can set.
class IUnlockable {
public:
    virtual ~IUnlockable() = default;

    virtual void Unlock() = 0;
    virtual void SetUnlockState(DataObjects::UnlockableState state) = 0;
    virtual bool CanUnlock() = 0;
};
