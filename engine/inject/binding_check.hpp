#pragma once

#include <vector>

#include "engine/inject/inject_error.hpp"

namespace engine {

class Component;
class Scene;

// Every live component of the scene, inactive objects included, in hierarchy order: what a
// loading scene installs and injects.
std::vector<Component*> ComponentsOf(Scene& scene);

// The faults the scene's binding steps and injection would meet, found from what each
// installer says it binds: a service bound twice (at the installer that binds it again), and
// each service that no installer binds (at the first component needing it). The messages
// are the container's own, so a scene refused here reads as one refused while installing.
std::vector<InjectionError> FindBindingFaults(const std::vector<Component*>& components);

}  // namespace engine
