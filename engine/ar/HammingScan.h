#pragma once
// The inner loop of HammingMatcher: one query descriptor against every train row, keeping the best
// and the best at another spot. One portable loop, one for the popcnt instruction, and three vector
// loops (AVX2 with a nibble table, AVX-512 with its popcount, NEON with vcntq_u8) chosen at run
// time. The vector loops compute eight distances at once and hand only the rows that could change
// the result to the same step the scalar loops take, in row order, so every path gives bit for bit
// the same answer.
#include <cstdint>
#include <vector>

#include <opencv2/core/types.hpp>

namespace engine {

enum class HammingPath { Portable, Popcnt, Avx2, Avx512, Neon };

const char* hammingPathName(HammingPath path);
bool hammingPathSupported(HammingPath path);
HammingPath fastestHammingPath();

struct HammingBest {
    int distance = 257;
    int index = -1;
    int second = 257;  // best distance at another spot
};

// The train rows twice: as given (32 bytes a row) for the scalar loops, and in blocks of eight rows
// stored word by word (the first 64-bit word of the eight rows, then the second ...) for the vector
// loops, which leave the rows after the last whole block to the scalar step. A view, built for
// each match from what the matcher owns.
struct HammingTrain {
    static constexpr int kBlock = 8;
    static constexpr int kWords = 4;

    const std::uint8_t* rows = nullptr;
    int count = 0;
    const std::uint64_t* blocks = nullptr;
    const cv::Point2f* spots = nullptr;
    float sameSpot2 = 36.f;
};

// The blocked copy of `count` rows of 32 bytes.
std::vector<std::uint64_t> hammingBlocks(const std::uint8_t* rows, int count);

void scanHamming(HammingPath path, const std::uint64_t* query, const HammingTrain& train, HammingBest& best);

} // namespace engine
