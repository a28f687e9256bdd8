/*
 * Registers a component with no fields or behaviour, purely a marker.
 */
#include "game/display/item_base.hpp"

TROWEL_COMPONENT(ItemBase, "ItemBase")
