#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"

// Marks the parent of an item visual's variants.
class ItemBase : public engine::Component {
    TROWEL_REFLECTED;
};
