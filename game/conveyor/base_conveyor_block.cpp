/*
 * Registers the common base of belt blocks for reflection.
 */
#include "game/conveyor/base_conveyor_block.hpp"

TROWEL_COMPONENT(BaseConveyorBlock, "BaseConveyorBlock")
