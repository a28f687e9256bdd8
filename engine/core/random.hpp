#pragma once

#include <cstdint>
#include <random>

#include "engine/math/vector3.hpp"

namespace engine {

// The one random source of the game. Seeded once per run (`--seed`, kDefaultSeed without it)
// so that a run can be replayed: every draw comes from here, either from the shared sequence
// or from a private stream derived from the run's seed.
class Random {
public:
    static constexpr uint32_t kDefaultSeed = 1;

    static void InitState(uint32_t seed);
    // The seed of the last InitState (kDefaultSeed before any).
    static uint32_t seed();
    // A seed for a private stream (particles) that follows the run's seed without drawing from,
    // and so without shifting, the shared sequence. Same run seed and salt, same stream.
    static uint32_t StreamSeed(uint32_t salt);
    static int Range(int minInclusive, int maxExclusive);  // returns min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static std::mt19937& Generator();
};

}  // namespace engine
