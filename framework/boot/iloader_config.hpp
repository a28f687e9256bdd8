#pragma once

#include <string>

#include "framework/boot/editor_scene_load_mode.hpp"

namespace Quorvanta::Lite::Bootstrap {

// The loader configuration of the editor tooling. The running game neither implements nor
// reads it.
class ILoaderConfig {
public:
    virtual ~ILoaderConfig() = default;

    virtual std::string MainScene() const = 0;
    virtual Bootstrap::EditorSceneLoadMode EditorSceneLoadMode() const = 0;
    virtual std::string CurrentScenePath() const = 0;
    virtual void SetCurrentScenePath(std::string currentScenePath) = 0;
    virtual bool ShowSplashScreenOnPlay() const = 0;
};

}  // namespace Quorvanta::Lite::Bootstrap
