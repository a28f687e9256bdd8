#pragma once

#include <functional>
#include <string>

namespace engine {

class Engine;

// Calls the game wants made once the first scene has loaded, as the engines' after-scene-load
// initialisers are. Each engine runs every registered hook once, in registration order,
// right after the first scene it loads has woken (Awake and OnEnable done, Start still to
// come). The scene manager runs them; modules register theirs with their content types.
class StartupHooks {
public:
    // A second registration under a name already taken is ignored, so registration
    // functions may run more than once.
    static void AddAfterSceneLoad(const std::string& name, std::function<void()> hook);
    static void Remove(const std::string& name);
    static bool Has(const std::string& name);

    // Scene manager only: runs the hooks unless this engine has already run them. A hook
    // that throws is logged as an error and the others still run.
    static void RunAfterSceneLoad(Engine& engine);
};

}  // namespace engine
