/*
 * Registers ConveyorTransportable with the reflection system, exposing its index and itemId
 * fields.
 */
#include "game/conveyor/conveyor_transportable.hpp"

TROWEL_COMPONENT(ConveyorTransportable, "ConveyorTransportable", TROWEL_FIELD(index), TROWEL_FIELD(itemId))
