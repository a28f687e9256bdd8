#include "engine/core/random.hpp"

namespace engine {

namespace {
uint32_t& Seed() {
    static uint32_t seed = Random::kDefaultSeed;
    return seed;
}
std::mt19937& Gen() {
    static std::mt19937 gen(Random::kDefaultSeed);
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    Seed() = seed;
    Gen().seed(seed);
}

uint32_t Random::seed() {
    return Seed();
}

uint32_t Random::StreamSeed(uint32_t salt) {
    // splitmix64 finaliser over both halves: nearby seeds and salts give unrelated streams.
    uint64_t z = (static_cast<uint64_t>(Seed()) << 32 | salt) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z);
}
std::mt19937& Random::Generator() {
    return Gen();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(Gen(), span));
}

uint32_t Random::Below(std::mt19937& generator, uint32_t bound) {
    if (bound == 0) return 0;
    uint64_t product = static_cast<uint64_t>(generator()) * bound;
    auto low = static_cast<uint32_t>(product);
    if (low < bound) {
        // The products whose low word falls below 2^32 mod bound are the surplus that would
        // favour small results; draw again for those.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<uint64_t>(generator()) * bound;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    const float t = value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so both ends are reachable.
    const uint32_t bits = Gen()() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
