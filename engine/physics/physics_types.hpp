#pragma once

namespace engine {

// Makes the physics components known to the component registry (for content and cloning)
// unless something registered them already. Safe to call more than once.
void RegisterPhysicsComponents();

}  // namespace engine
