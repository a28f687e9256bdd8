#include "game/unlockables/trigger_notify_unlockable.hpp"

void TriggerNotifyUnlockable::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) return;
    if (!unlockable) unlockable = GetComponentInParent<UnlockTrigger>();
    if (!unlockable) return;
    // The trigger finds its unlockable at its first frame; before that there is nothing to buy.
    if (!unlockable->unlockable) return;
    unlockable->unlockable->Unlock();
}

TROWEL_COMPONENT(TriggerNotifyUnlockable, "TriggerNotifyUnlockable")
