#pragma once

#include <string>

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"

// Marks an item template as able to ride a belt.
class ConveyorTransportable : public engine::Component {
    TROWEL_REFLECTED;

public:
    int index = 0;
    std::string itemId;
};
