/*
 * Looks destinations up by id and tells listeners when the current one is set or cleared. A
 * destination must be added before it can be set.
 */
#include "game/guidance/gps.hpp"

#include "game/guidance/gps_destination.hpp"

void GPS::SetDestination(const std::string& destination) {
    GPSDestination* found = GetDestination(destination);
    // An unknown id keeps the current destination and raises nothing.
    if (!found) return;
    // Stored before the event, so a listener reading currentDestination sees the new one.
    currentDestination = found;
    OnGPSDestinationChanged.Raise(found);
}

void GPS::ClearDestination() {
    currentDestination = nullptr;
    OnGPSDestinationChanged.Raise(nullptr);
}

void GPS::AddDestination(GPSDestination* destination) {
    destinations.push_back(destination);
}

GPSDestination* GPS::GetDestination(const std::string& destination) const {
    // With duplicate ids the first one added wins.
    for (const auto& d : destinations)
        if (d && d->id == destination) return d.get();
    return nullptr;
}

TROWEL_COMPONENT(GPS, "GPS", TROWEL_FIELD(OnGPSDestinationChanged), TROWEL_FIELD(destinations),
                 TROWEL_METHOD(SetDestination), TROWEL_METHOD(ClearDestination))
