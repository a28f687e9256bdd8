#pragma once

namespace Quorvanta::GameName {

// Teaches the content check the rules that span files: every level's collectable and finds
// exist in the item catalogue; item templates can be carried (and finds ride belts); each
// playable scene of the build has its catalogue level, a donation zone for its collectable
// with enough finds and soil for the exhibit, a clean belt ending on the pickup shelf, a
// "Player Camera", the tutorial's destinations and cameras where a phase runs, and dig fields
// and unlockables whose ids no other level uses.
void AddCatalogueRules();

}  // namespace Quorvanta::GameName
