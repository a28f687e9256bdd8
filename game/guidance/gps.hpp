#pragma once

#include <string>
#include <vector>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/flow/event.hpp"

class GPSDestination;

// The level's registry of named destinations and the one the compass points at.
class GPS : public engine::Component {
    TROWEL_REFLECTED;

public:
    // Raised with the new current destination, or null when it is cleared.
    engine::Event<GPSDestination*> OnGPSDestinationChanged;
    std::vector<engine::Ref<GPSDestination>> destinations;
    engine::Ref<GPSDestination> currentDestination;

    void SetDestination(const std::string& destination);
    void ClearDestination();
    void AddDestination(GPSDestination* destination);
    GPSDestination* GetDestination(const std::string& destination) const;
};
