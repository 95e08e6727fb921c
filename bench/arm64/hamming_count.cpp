// One Hamming scan path over QUERIES random query descriptors against ROWS random train rows, for
// bench/arm64/count-hamming to count the instructions of under qemu-user.
//   hamming_count PATH QUERIES ROWS      (PATH: the HammingPath number, 0 portable, 4 neon)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/ar/HammingScan.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: hamming_count PATH QUERIES ROWS\n");
        return 2;
    }
    const auto path = static_cast<engine::HammingPath>(std::atoi(argv[1]));
    const int queries = std::atoi(argv[2]), count = std::atoi(argv[3]);
    if (!engine::hammingPathSupported(path) || queries < 1 || count < 1) {
        std::fprintf(stderr, "hamming_count: path %s not here, or no work\n", engine::hammingPathName(path));
        return 2;
    }
    std::mt19937_64 rng(7);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(count) * 32);
    for (auto& b : rows) b = static_cast<std::uint8_t>(rng());
    std::vector<cv::Point2f> spots(static_cast<std::size_t>(count));
    for (auto& s : spots) s = {static_cast<float>(rng() % 640), static_cast<float>(rng() % 480)};
    const auto blocks = engine::hammingBlocks(rows.data(), count);
    const engine::HammingTrain train{rows.data(), count, blocks.data(), spots.data(), 36.f};
    long sum = 0;
    for (int q = 0; q < queries; ++q) {
        const std::uint64_t query[4] = {rng(), rng(), rng(), rng()};
        engine::HammingBest best;
        engine::scanHamming(path, query, train, best);
        sum += best.distance + best.second;
    }
    // The same sum on every path (the paths give the same distances).
    std::printf("%s %ld\n", engine::hammingPathName(path), sum);
    return 0;
}
