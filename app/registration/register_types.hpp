#pragma once

namespace app {

// Every component and asset type content may name: the engine's, the demo's and the game's.
void RegisterAllTypes();

}  // namespace app
