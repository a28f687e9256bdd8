/*
 * Keeps the arrow's constraint aimed at the GPS's current destination by listening for its change
 * event. Construct subscribes and hides the graphics; each event then replaces the constraint's
 * source or clears it.
 */
#include "game/guidance/compass.hpp"

#include "engine/core/transform.hpp"
#include "game/guidance/gps.hpp"
#include "game/guidance/gps_destination.hpp"

void Compass::Construct(GPS* gps) {
    _gps = gps;
    _gps->OnGPSDestinationChanged.Add(this, &Compass::OnGPSDestinationChanged);
    SetGraphicsVisible(false);
}

void Compass::OnGPSDestinationChanged(GPSDestination* destination) {
    // Old sources go first, so the constraint aims at one destination and not at a blend of
    // several.
    RemoveSources();
    if (!destination) {
        SetGraphicsVisible(false);
        return;
    }
    if (lookAtConstraint) lookAtConstraint->AddSource({destination->transform(), 1.0f});
    SetGraphicsVisible(true);
}

void Compass::RemoveSources() {
    if (!lookAtConstraint) return;
    // Works down from the last index: with 3 sources it removes 2, then 1, then 0.
    while (lookAtConstraint->sourceCount() > 0)
        lookAtConstraint->RemoveSource(lookAtConstraint->sourceCount() - 1);
}

void Compass::SetGraphicsVisible(bool visible) {
    if (compassGraphics) compassGraphics->SetActive(visible);
}

TROWEL_COMPONENT(Compass, "Compass", TROWEL_FIELD(compassGraphics), TROWEL_FIELD(lookAtConstraint),
                 TROWEL_METHOD(RemoveSources))
