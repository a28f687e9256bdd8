/*
 * Adds itself to the GPS on Construct, so its id can be looked up.
 */
#include "game/guidance/gps_destination.hpp"

#include "game/guidance/gps.hpp"

void GPSDestination::Construct(GPS* gps) {
    gps->AddDestination(this);
}

TROWEL_COMPONENT(GPSDestination, "GPSDestination", TROWEL_FIELD(id))
