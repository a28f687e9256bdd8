#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/math/vector3.hpp"

namespace engine {

// The one random source of the game. Seeded once per run (`--seed`, kDefaultSeed without it)
// so that a run can be replayed: every draw comes from here, either from the shared sequence
// or from a private stream derived from the run's seed.
//
// Only the raw 32-bit words of std::mt19937 are taken from the standard library, which fixes
// them exactly; ranges, reals and shuffles are computed here, because <random>'s
// distributions and std::shuffle are left to each library and would give another game for
// the same seed elsewhere.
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

    // Uniform in [0, bound) from `generator`, without bias (Lemire's multiply and reject);
    // 0 when bound is 0.
    static uint32_t Below(std::mt19937& generator, uint32_t bound);
    // Each element, in order, gets the generator's next draw below 2^31 - 1 as its key; the
    // elements are then sorted by key, and equal keys keep their order.
    template <typename T>
    static void Shuffle(std::mt19937& generator, std::vector<T>& items);
};

template <typename T>
void Random::Shuffle(std::mt19937& generator, std::vector<T>& items) {
    constexpr uint32_t kKeys = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
    std::vector<std::pair<uint32_t, T>> keyed;
    keyed.reserve(items.size());
    for (T& item : items) keyed.emplace_back(Below(generator, kKeys), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < items.size(); ++i) items[i] = std::move(keyed[i].second);
}

}  // namespace engine
