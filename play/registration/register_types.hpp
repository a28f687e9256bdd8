#pragma once

namespace play {

// Every component and asset type content may name: the engine's, the framework's, the
// analytics module's and the game's.
void RegisterAllTypes();

}  // namespace play
