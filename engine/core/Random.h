#pragma once
// The engine's random source: seedable, so headless runs repeat exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint32_t seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int range(int min, int maxExclusive);
    // A float in [min, max].
    static float range(float min, float max);
    // A float in [0, 1].
    static float value();
};

} // namespace engine
