/*
 * Registers WaiterBlock as a BaseConveyorBlock with its _duration field.
 */
#include "game/conveyor/waiter_block.hpp"

TROWEL_COMPONENT(WaiterBlock, "WaiterBlock", TROWEL_BASE(BaseConveyorBlock), TROWEL_FIELD(_duration))
