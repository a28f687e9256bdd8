#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/game_object.hpp"
#include "game/zones/zone_base.hpp"

// The level exit with its lock.
class CompleteZone : public ZoneBase {
    TROWEL_REFLECTED;

public:
    engine::Ref<engine::GameObject> triggerZone;
    engine::Ref<engine::GameObject> lockObject;  // the barrier that closes the exit

    void Unlock();
};
