#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "game/zones/zone_enums.hpp"

// A place in the level, marked by a trigger volume, where the player does something.
class ZoneBase : public engine::Component {
    TROWEL_REFLECTED;

public:
    ::ZoneType zoneType = ::ZoneType::Pickup;
    bool playerInZone = false;

    virtual void OnEnter(engine::Collider& collider);
    virtual void OnExit(engine::Collider& collider);

    // The player reaches a zone's action through its kind, so the two must agree.
    void CheckData(std::vector<engine::DataFault>& faults) const override;
};
