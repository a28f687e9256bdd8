#pragma once

#include <cstdint>

namespace Quorvanta::Lite::Bootstrap {

// Which scenes the editor opens on play; editor tooling only.
enum class EditorSceneLoadMode : std::int32_t {
    GameBuildLogic = 0,
    CurrentSceneWithMainScene = 1,
    CurrentScene = 2,
};

}  // namespace Quorvanta::Lite::Bootstrap
