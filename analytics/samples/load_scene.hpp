#pragma once

#include "engine/content/reflect.hpp"
#include "engine/core/component.hpp"

namespace Quorvanta::Analytics::Samples {

// Buttons of a test scene that load and unload scenes by build index.
class LoadScene : public engine::Component {
    TROWEL_REFLECTED;

public:
    // On top of the open scenes.
    void LoadSceneAdditive(int scene);
    // In place of the open scenes.
    void LoadSceneNormal(int scene);
    // Starts unloading it in the background.
    void UnloadScene(int scene);
};

}  // namespace Quorvanta::Analytics::Samples
