#include "engine/core/random.hpp"

namespace engine {

namespace {
std::mt19937& Gen() {
    static std::mt19937 gen(0x5EED1234u);
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    Gen().seed(seed);
}
std::mt19937& Random::Generator() {
    return Gen();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Gen());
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
