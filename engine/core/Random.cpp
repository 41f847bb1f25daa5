/*
 * Draws every number from one generator that starts from a fixed seed, so a run that never calls
 * Seed repeats too. Each draw advances the shared state, so the order of calls affects the
 * results.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937_64& Generator() {
    static std::mt19937_64 generator(0x5EEDu);
    return generator;
}


}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because the span may not fit an int: -2000000000 to 2000000000 gives
    // 4000000000.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(Generator()() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Closed range: the top of [0, 1) is stretched to reach the maximum.
    double unit = static_cast<double>(Generator()() >> 11) * (1.0 / 9007199254740991.0);
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine
