#pragma once

namespace Quorvanta::GameName {

// Teaches the content check the rules of level design: no find is invisible (a level never
// turns up more pieces than its collectable has variants), the soil is 1.2 to 2 times the
// finds, every gate (an object tagged "Gate") is the locked form of an unlockable that a pad
// buys, and a level that cannot be finished without buying its gates can earn their price.
void AddLevelDesignRules();

// How long a player may need to wait for a gate's price, at most: the money a level can earn
// is what its standing exhibits pay in this time.
constexpr float kGateBudgetSeconds = 300.0f;
constexpr float kMinSupply = 1.2f;
constexpr float kMaxSupply = 2.0f;

}  // namespace Quorvanta::GameName
