#include "engine/ar/HammingScan.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define MEADOW_HAMMING_X86 1
#else
#define MEADOW_HAMMING_X86 0
#endif

#if defined(__aarch64__)
#include <arm_neon.h>
#define MEADOW_HAMMING_NEON 1
#else
#define MEADOW_HAMMING_NEON 0
#endif

namespace engine {
namespace {

constexpr int kBytes = 32;
constexpr int kBlock = HammingTrain::kBlock;
constexpr int kWords = HammingTrain::kWords;

// One row at distance d: the step every path takes, in row order. A row no nearer than the second
// best changes nothing, which is what lets the vector loops pass most rows over unseen.
[[gnu::always_inline]] inline void consider(int d, int r, const HammingTrain& train, HammingBest& best) {
    if (d >= best.second) return;
    const bool near = best.index >= 0 && [&] {
        const cv::Point2f delta = train.spots[r] - train.spots[best.index];
        return delta.dot(delta) < train.sameSpot2;
    }();
    if (d < best.distance) {
        if (!near) best.second = best.distance;  // the old best was another spot
        best.distance = d;
        best.index = r;
    } else if (!near) {
        best.second = d;
    }
}

// Rows [from, to) from the row-major copy. Inlined into each caller, so the popcnt one gets the
// instruction and the portable one does not.
template <typename Popcount>
[[gnu::always_inline]] inline void scanRows(const std::uint64_t* q, const HammingTrain& train, int from, int to,
                                            HammingBest& best, Popcount popcount) {
    for (int r = from; r < to; ++r) {
        std::uint64_t w[kWords];
        std::memcpy(w, train.rows + static_cast<std::size_t>(r) * kBytes, kBytes);
        consider(popcount(q[0] ^ w[0]) + popcount(q[1] ^ w[1]) + popcount(q[2] ^ w[2]) + popcount(q[3] ^ w[3]), r, train, best);
    }
}

struct PortablePopcount {
    [[gnu::always_inline]] int operator()(std::uint64_t x) const { return std::popcount(x); }
};

void scanPortable(const std::uint64_t* q, const HammingTrain& train, HammingBest& best) {
    scanRows(q, train, 0, train.count, best, PortablePopcount{});
}

#if MEADOW_HAMMING_X86 || MEADOW_HAMMING_NEON
// The lanes set in `below` (one bit a row of the block, from its first row) go through consider().
template <typename Distance>
[[gnu::always_inline]] inline void considerLanes(unsigned below, const Distance* distances, int first, const HammingTrain& train,
                                                 HammingBest& best) {
    while (below != 0) {
        const int lane = std::countr_zero(below);
        below &= below - 1;
        consider(static_cast<int>(distances[lane]), first + lane, train, best);
    }
}
#endif

#if MEADOW_HAMMING_NEON
// Eight rows a block: one load takes a word of the eight rows (four vectors of two rows), the bits
// set in each byte (vcntq_u8) are summed over the four words, then pairwise adds bring them down to
// one 16-bit distance a row (a byte stays at most 128 until the last, widening add: nothing wraps).
void scanNeon(const std::uint64_t* q, const HammingTrain& train, HammingBest& best) {
    const uint64x2_t q0 = vdupq_n_u64(q[0]), q1 = vdupq_n_u64(q[1]), q2 = vdupq_n_u64(q[2]), q3 = vdupq_n_u64(q[3]);
    const uint16x8_t laneBits = {1, 2, 4, 8, 16, 32, 64, 128};
    const int blocks = train.count / kBlock;
    std::uint16_t distances[kBlock];
    for (int b = 0; b < blocks; ++b) {
        const std::uint64_t* block = train.blocks + static_cast<std::size_t>(b) * kBlock * kWords;
        const uint64x2x4_t w0 = vld1q_u64_x4(block), w1 = vld1q_u64_x4(block + kBlock),
                           w2 = vld1q_u64_x4(block + 2 * kBlock), w3 = vld1q_u64_x4(block + 3 * kBlock);
        // Rows 2p and 2p+1, one in each half; at most 32 a byte.
        const auto pair = [&](int p) {
            const uint8x16_t a = vaddq_u8(vcntq_u8(vreinterpretq_u8_u64(veorq_u64(w0.val[p], q0))),
                                          vcntq_u8(vreinterpretq_u8_u64(veorq_u64(w1.val[p], q1))));
            const uint8x16_t c = vaddq_u8(vcntq_u8(vreinterpretq_u8_u64(veorq_u64(w2.val[p], q2))),
                                          vcntq_u8(vreinterpretq_u8_u64(veorq_u64(w3.val[p], q3))));
            return vaddq_u8(a, c);
        };
        // Four bytes a row, then two, then one 16-bit lane a row, in row order.
        const uint8x16_t quarter = vpaddq_u8(vpaddq_u8(pair(0), pair(1)), vpaddq_u8(pair(2), pair(3)));
        const uint16x8_t d = vpaddlq_u8(quarter);
        const uint16x8_t nearer = vcltq_u16(d, vdupq_n_u16(static_cast<std::uint16_t>(best.second)));
        const unsigned below = vaddvq_u16(vandq_u16(nearer, laneBits));
        if (below == 0) continue;
        vst1q_u16(distances, d);
        considerLanes(below, distances, b * kBlock, train, best);
    }
    scanRows(q, train, blocks * kBlock, train.count, best, PortablePopcount{});
}
#endif

#if MEADOW_HAMMING_X86
struct HardwarePopcount {
    [[gnu::always_inline]] int operator()(std::uint64_t x) const { return __builtin_popcountll(x); }
};

__attribute__((target("popcnt"))) void scanPopcnt(const std::uint64_t* q, const HammingTrain& train, HammingBest& best) {
    scanRows(q, train, 0, train.count, best, HardwarePopcount{});
}

// Bits set in each byte, from a table of the sixteen nibbles.
__attribute__((target("avx2"))) inline __m256i bitsPerByte(__m256i x) {
    const __m256i table = _mm256_setr_epi8(0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4, 0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4);
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    const __m256i low = _mm256_shuffle_epi8(table, _mm256_and_si256(x, nibble));
    const __m256i high = _mm256_shuffle_epi8(table, _mm256_and_si256(_mm256_srli_epi16(x, 4), nibble));
    return _mm256_add_epi8(low, high);
}

__attribute__((target("avx2,popcnt"))) void scanAvx2(const std::uint64_t* q, const HammingTrain& train, HammingBest& best) {
    __m256i qw[kWords];
    for (int w = 0; w < kWords; ++w) qw[w] = _mm256_set1_epi64x(static_cast<long long>(q[w]));
    const int blocks = train.count / kBlock;
    alignas(32) std::uint64_t distances[kBlock];
    for (int b = 0; b < blocks; ++b) {
        const std::uint64_t* block = train.blocks + static_cast<std::size_t>(b) * kBlock * kWords;
        const __m256i second = _mm256_set1_epi64x(best.second);
        unsigned below = 0;
        for (int half = 0; half < 2; ++half) {
            __m256i bytes = _mm256_setzero_si256();
            for (int w = 0; w < kWords; ++w) {
                const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + w * kBlock + half * 4));
                bytes = _mm256_add_epi8(bytes, bitsPerByte(_mm256_xor_si256(v, qw[w])));  // <= 32 a byte
            }
            const __m256i d = _mm256_sad_epu8(bytes, _mm256_setzero_si256());
            _mm256_store_si256(reinterpret_cast<__m256i*>(distances + half * 4), d);
            below |= static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpgt_epi64(second, d)))) << (half * 4);
        }
        considerLanes(below, distances, b * kBlock, train, best);
    }
    scanRows(q, train, blocks * kBlock, train.count, best, HardwarePopcount{});
}

__attribute__((target("avx512f,avx512vpopcntdq,popcnt"))) void scanAvx512(const std::uint64_t* q, const HammingTrain& train,
                                                                         HammingBest& best) {
    __m512i qw[kWords];
    for (int w = 0; w < kWords; ++w) qw[w] = _mm512_set1_epi64(static_cast<long long>(q[w]));
    const int blocks = train.count / kBlock;
    alignas(64) std::uint64_t distances[kBlock];
    for (int b = 0; b < blocks; ++b) {
        const std::uint64_t* block = train.blocks + static_cast<std::size_t>(b) * kBlock * kWords;
        __m512i d = _mm512_setzero_si512();
        for (int w = 0; w < kWords; ++w)
            d = _mm512_add_epi64(d, _mm512_popcnt_epi64(_mm512_xor_si512(_mm512_loadu_si512(block + w * kBlock), qw[w])));
        const __mmask8 below = _mm512_cmplt_epu64_mask(d, _mm512_set1_epi64(best.second));
        if (below == 0) continue;
        _mm512_store_si512(distances, d);
        considerLanes(below, distances, b * kBlock, train, best);
    }
    scanRows(q, train, blocks * kBlock, train.count, best, HardwarePopcount{});
}
#endif

} // namespace

const char* hammingPathName(HammingPath path) {
    switch (path) {
    case HammingPath::Portable: return "portable";
    case HammingPath::Popcnt: return "popcnt";
    case HammingPath::Avx2: return "avx2";
    case HammingPath::Avx512: return "avx512";
    case HammingPath::Neon: return "neon";
    }
    return "?";
}

bool hammingPathSupported(HammingPath path) {
#if MEADOW_HAMMING_X86
    static const bool popcnt = __builtin_cpu_supports("popcnt");
    static const bool avx2 = popcnt && __builtin_cpu_supports("avx2");
    static const bool avx512 = popcnt && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq");
    switch (path) {
    case HammingPath::Portable: return true;
    case HammingPath::Popcnt: return popcnt;
    case HammingPath::Avx2: return avx2;
    case HammingPath::Avx512: return avx512;
    default: return false;
    }
#elif MEADOW_HAMMING_NEON
    // Advanced SIMD is part of every AArch64 processor (the Linux and Android ABIs both require it).
    return path == HammingPath::Portable || path == HammingPath::Neon;
#else
    return path == HammingPath::Portable;
#endif
}

HammingPath fastestHammingPath() {
    for (const HammingPath path : {HammingPath::Avx512, HammingPath::Avx2, HammingPath::Popcnt, HammingPath::Neon})
        if (hammingPathSupported(path)) return path;
    return HammingPath::Portable;
}

std::vector<std::uint64_t> hammingBlocks(const std::uint8_t* rows, int count) {
    const int full = count / kBlock;
    std::vector<std::uint64_t> blocks(static_cast<std::size_t>(full) * kBlock * kWords);
    for (int r = 0; r < full * kBlock; ++r)
        for (int w = 0; w < kWords; ++w)
            std::memcpy(&blocks[(static_cast<std::size_t>(r / kBlock) * kWords + static_cast<std::size_t>(w)) * kBlock + r % kBlock],
                        rows + static_cast<std::size_t>(r) * kBytes + static_cast<std::size_t>(w) * 8, 8);
    return blocks;
}

void scanHamming(HammingPath path, const std::uint64_t* query, const HammingTrain& train, HammingBest& best) {
    switch (path) {
#if MEADOW_HAMMING_X86
    case HammingPath::Avx512: scanAvx512(query, train, best); return;
    case HammingPath::Avx2: scanAvx2(query, train, best); return;
    case HammingPath::Popcnt: scanPopcnt(query, train, best); return;
#endif
#if MEADOW_HAMMING_NEON
    case HammingPath::Neon: scanNeon(query, train, best); return;
#endif
    default: scanPortable(query, train, best); return;
    }
}

} // namespace engine
