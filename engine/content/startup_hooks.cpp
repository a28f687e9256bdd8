/*
 * Keeps one process-wide list of named callbacks and runs it at most once for each engine. The
 * list outlives any single engine, while the flag that it has run sits in a subsystem of the
 * engine passed in, so a second engine in the same process runs the same hooks again.
 */
#include "engine/content/startup_hooks.hpp"

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/hook_guard.hpp"

namespace engine {
namespace {

struct Hook {
    std::string name;
    std::function<void()> call;
};

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}

// Marks an engine whose hooks have run.
class StartupHooksRun : public Subsystem {
public:
    explicit StartupHooksRun(Engine&) {}
    bool done = false;
};

}  // namespace

void StartupHooks::AddAfterSceneLoad(const std::string& name, std::function<void()> hook) {
    if (!hook || Has(name)) return;
    Hooks().push_back({name, std::move(hook)});
}

void StartupHooks::Remove(const std::string& name) {
    auto& hooks = Hooks();
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.name == name; }),
                hooks.end());
}

bool StartupHooks::Has(const std::string& name) {
    const auto& hooks = Hooks();
    return std::any_of(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.name == name; });
}

void StartupHooks::RunAfterSceneLoad(Engine& engine) {
    StartupHooksRun& run = engine.GetSubsystem<StartupHooksRun>();
    if (run.done) return;
    // Set before the calls, so a hook that leads back here, say by loading another scene, returns
    // at once instead of starting the list again.
    run.done = true;
    // A copy: a hook may register or remove hooks.
    const std::vector<Hook> hooks = Hooks();
    for (const Hook& hook : hooks) {
        CallHook("Start-up hook " + hook.name, "", hook.call);
    }
}

}  // namespace engine
