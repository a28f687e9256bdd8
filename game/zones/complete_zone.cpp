/*
 * Opens the exit by deactivating the lock object; repeated calls or an unset lock change nothing.
 */
#include "game/zones/complete_zone.hpp"

void CompleteZone::Unlock() {
    if (lockObject) lockObject->SetActive(false);
}

TROWEL_COMPONENT(CompleteZone, "CompleteZone", TROWEL_BASE(ZoneBase), TROWEL_FIELD(triggerZone),
                 TROWEL_FIELD(lockObject), TROWEL_METHOD(Unlock))
