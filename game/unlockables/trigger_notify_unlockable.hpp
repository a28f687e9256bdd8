#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/physics/collider.hpp"
#include "game/unlockables/unlock_trigger.hpp"

// A child trigger volume that passes the player's entry on to the nearest unlock trigger.
class TriggerNotifyUnlockable : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Ref<UnlockTrigger> unlockable;

    void OnTriggerEnter(engine::Collider& other) override;
};
