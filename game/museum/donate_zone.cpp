#include "game/museum/donate_zone.hpp"

#include "engine/core/game_object.hpp"

void DonateZone::Init(bool isActive) {
    gameObject().SetActive(isActive);
}

std::string DonateZone::Donate() { return {}; }

TROWEL_COMPONENT(DonateZone, "DonateZone", TROWEL_BASE(ZoneBase), TROWEL_FIELD(acceptedItemId))
