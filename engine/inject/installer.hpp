#pragma once

#include "engine/core/component.hpp"
#include "engine/inject/di_container.hpp"

namespace engine {

// A scene component with one binding step; a loading scene runs every installer's step,
// in scene order, before it injects any component. Named apart from the game's `Installer`,
// which derives from it.
class MonoInstaller : public Component {
public:
    virtual void InstallBindings(DiContainer& container) = 0;
};

}  // namespace engine
