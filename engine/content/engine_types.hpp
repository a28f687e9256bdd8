#pragma once

namespace engine {

// Registers the engine's own component and asset types with content. Static libraries
// drop object files nothing refers to, so registration is an explicit call (the runner,
// the tools and the tests make it) rather than static initialisers; the game adds its own
// RegisterGameTypes next to it. Safe to call more than once.
void RegisterEngineComponents();

}  // namespace engine
