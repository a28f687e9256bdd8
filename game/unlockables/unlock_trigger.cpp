/*
 * Looks up the unlockable once at start; an entry into the volume then asks it to unlock, and
 * Unlock decides whether the purchase goes through.
 */
#include "game/unlockables/unlock_trigger.hpp"

void UnlockTrigger::Start() {
    unlockable = GetComponentInParent<UnlockableBase>();
}

void UnlockTrigger::OnTriggerEnter(engine::Collider&) {
    if (!unlockable) return;
    unlockable->Unlock();
}

TROWEL_COMPONENT(UnlockTrigger, "UnlockTrigger")
