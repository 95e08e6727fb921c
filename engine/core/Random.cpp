/*
 * Draws every number from one shared generator, so the same seed and order of calls repeat the
 * same results.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& generator() {
    static std::mt19937 g(12345u);
    return g;
}

} // namespace

void Random::seed(std::uint32_t seed) { generator().seed(seed); }

int Random::range(int min, int maxExclusive) {
    // An empty range uses up no draw.
    if (maxExclusive <= min) return min;
    // Rejection sampling: the same sequence on every standard library.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // The largest multiple of span within 2^32. For span 10 that is 4294967290; the six draws
    // above it are rejected, leaving each remainder equally likely.
    const std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
    std::uint64_t draw;
    do {
        draw = generator()();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::value() { return static_cast<float>(generator()() / 4294967295.0); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

} // namespace engine
