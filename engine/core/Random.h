#pragma once

#include <cstdint>

namespace engine {

// The game's random source: one seeded generator, so a run with the same seed repeats.
class Random {
public:
    static void Seed(std::uint64_t seed);
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // A number in [0, 1].
    static float value();
};

}  // namespace engine
