#pragma once

#include <string>

#include "engine/core/transform.hpp"

namespace DataObjects {

// One visual shown by an inventory renderer.
struct RenderedItem {
    std::string ItemId;  // lower-case
    engine::Ref<engine::Transform> ItemTransform;
    int ItemIndex = 0;
};

}  // namespace DataObjects
