#pragma once

#include <typeindex>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/inject/di_container.hpp"

namespace engine {

// A scene component with one binding step; a loading scene runs every installer's step,
// in scene order, before it injects any component. Named apart from the game's `Installer`,
// which derives from it.
class MonoInstaller : public Component {
public:
    virtual void InstallBindings(DiContainer& container) = 0;
    // The service types the binding step binds, in its order, known without running it: a
    // scene's bindings are checked before any step creates a service or writes a file.
    virtual std::vector<std::type_index> BoundServices() const = 0;
};

}  // namespace engine
