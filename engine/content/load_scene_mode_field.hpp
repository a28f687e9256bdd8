#pragma once

#include "engine/content/reflect.hpp"
#include "engine/content/scene_manager.hpp"

namespace engine {

// Lets an editor field hold a scene load mode: "Single" or "Additive".
TROWEL_ENUM(LoadSceneMode, Single, Additive)

}  // namespace engine
