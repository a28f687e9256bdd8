#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"

class GPS;

// A named place the compass can point at.
class GPSDestination : public engine::Component {
    TROWEL_REFLECTED;

public:
    std::string id;

    void Construct(GPS* gps);
};
