#pragma once

#include "engine/core/ref.hpp"
#include "game/conveyor/conveyor_transportable.hpp"

// One item riding a belt.
struct QueueItem {
    float InsertTime = 0;  // unscaled clock
    engine::Ref<ConveyorTransportable> Item;
};
