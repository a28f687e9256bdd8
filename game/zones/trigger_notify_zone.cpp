/*
 * Lets only colliders tagged Player through to the zone, which is looked up on first use and then
 * kept.
 */
#include "game/zones/trigger_notify_zone.hpp"

#include "engine/physics/collider.hpp"

void TriggerNotifyZone::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (ZoneBase* found = FindZone()) found->OnEnter(other);
}

void TriggerNotifyZone::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (ZoneBase* found = FindZone()) found->OnExit(other);
}

// Searches again while the reference is unset; a contact without a zone is ignored.
ZoneBase* TriggerNotifyZone::FindZone() {
    if (!zone) zone = GetComponentInParent<ZoneBase>();
    return zone.get();
}

TROWEL_COMPONENT(TriggerNotifyZone, "TriggerNotifyZone", TROWEL_FIELD(zone))
