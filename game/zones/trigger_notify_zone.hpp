#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "game/zones/zone_base.hpp"

// Passes the player's entering and leaving of this trigger volume on to its zone.
class TriggerNotifyZone : public engine::Component {
    TROWEL_REFLECTED;

public:
    engine::Ref<ZoneBase> zone;  // found on this object or a parent when unset

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    ZoneBase* FindZone();
};
