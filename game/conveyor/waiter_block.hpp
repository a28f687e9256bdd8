#pragma once

#include "engine/content/reflect.hpp"
#include "game/conveyor/base_conveyor_block.hpp"

// Holds the item where the previous block left it for its share of the ride.
class WaiterBlock : public BaseConveyorBlock {
    TROWEL_REFLECTED;

public:
    float GetUnitDuration() const override { return _duration; }
    void Process(float, ConveyorTransportable&) override {}

    void SetDuration(float seconds) { _duration = seconds; }

private:
    float _duration = 0;
};
