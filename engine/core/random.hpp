#pragma once

#include <cstdint>
#include <random>

#include "engine/math/vector3.hpp"

namespace engine {

// The one shared random source. Seedable so a run can be replayed (`--seed`).
class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);  // returns min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
    static Vector3 insideUnitSphere();
    static std::mt19937& Generator();
};

}  // namespace engine
