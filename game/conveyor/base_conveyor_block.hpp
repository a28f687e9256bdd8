#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"
#include "game/conveyor/conveyor_transportable.hpp"

// One link of a belt: places an item by how far (0 to 1) it has come through the block.
class BaseConveyorBlock : public engine::Component {
    TROWEL_REFLECTED;

public:
    // Path length in world units for movers, seconds for holding blocks.
    virtual float GetUnitDuration() const = 0;
    virtual void Process(float progress, ConveyorTransportable& item) = 0;
};
