#include "game/zones/zone_base.hpp"

void ZoneBase::OnEnter(engine::Collider&) {
    playerInZone = true;
}
void ZoneBase::OnExit(engine::Collider&) {
    playerInZone = false;
}

TROWEL_COMPONENT(ZoneBase, "ZoneBase", TROWEL_FIELD(zoneType))
