#pragma once

namespace game {

// Registers every component and asset type of the game, bases first (call once at
// start-up, before content loads).
void RegisterGameTypes();

}  // namespace game
