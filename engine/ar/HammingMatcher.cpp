#include "engine/ar/HammingMatcher.h"

#include <bit>
#include <cstring>

namespace engine {
namespace {

constexpr int kBytes = 32;
constexpr int kWords = kBytes / 8;

struct Best {
    int distance = 257;
    int index = -1;
    int second = 257;
};

// One query against every train row. Inlined into the popcnt and the portable callers, so each
// gets its own code for the popcount.
template <typename Popcount>
[[gnu::always_inline]] inline void scanRows(const std::uint64_t* q, const std::uint8_t* train, int rows,
                                            const cv::Point2f* spots, float sameSpot2, Best& best, Popcount popcount) {
    for (int r = 0; r < rows; ++r) {
        const std::uint8_t* row = train + static_cast<std::size_t>(r) * kBytes;
        std::uint64_t w[kWords];
        std::memcpy(w, row, kBytes);
        const int d = popcount(q[0] ^ w[0]) + popcount(q[1] ^ w[1]) + popcount(q[2] ^ w[2]) + popcount(q[3] ^ w[3]);
        if (d >= best.second) continue;
        const bool near = best.index >= 0 && [&] {
            const cv::Point2f delta = spots[r] - spots[best.index];
            return delta.dot(delta) < sameSpot2;
        }();
        if (d < best.distance) {
            if (!near) best.second = best.distance;  // the old best was another spot
            best.distance = d;
            best.index = r;
        } else if (!near) {
            best.second = d;
        }
    }
}

struct PortablePopcount {
    [[gnu::always_inline]] int operator()(std::uint64_t x) const { return std::popcount(x); }
};

#if defined(__x86_64__) || defined(__i386__)
#define MEADOW_HAVE_POPCNT_PATH 1
struct HardwarePopcount {
    [[gnu::always_inline]] int operator()(std::uint64_t x) const { return __builtin_popcountll(x); }
};

__attribute__((target("popcnt"))) void scanPopcnt(const std::uint64_t* q, const std::uint8_t* train, int rows,
                                                  const cv::Point2f* spots, float sameSpot2, Best& best) {
    scanRows(q, train, rows, spots, sameSpot2, best, HardwarePopcount{});
}

bool cpuHasPopcnt() {
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
}
#else
#define MEADOW_HAVE_POPCNT_PATH 0
#endif

void scanPortable(const std::uint64_t* q, const std::uint8_t* train, int rows, const cv::Point2f* spots,
                  float sameSpot2, Best& best) {
    scanRows(q, train, rows, spots, sameSpot2, best, PortablePopcount{});
}

} // namespace

bool HammingMatcher::usesPopcnt() {
#if MEADOW_HAVE_POPCNT_PATH
    return cpuHasPopcnt();
#else
    return false;
#endif
}

int HammingMatcher::distance(const std::uint8_t* a, const std::uint8_t* b) {
    int d = 0;
    for (int i = 0; i < kBytes; ++i) d += std::popcount(static_cast<unsigned>(a[i] ^ b[i]));
    return d;
}

void HammingMatcher::setTrain(cv::Mat train, std::vector<cv::Point2f> spots, float sameSpot) {
    CV_Assert(train.empty() || (train.type() == CV_8U && train.cols == kBytes && train.isContinuous()));
    CV_Assert(static_cast<int>(spots.size()) == train.rows);
    train_ = std::move(train);
    spots_ = std::move(spots);
    sameSpot2_ = sameSpot * sameSpot;
}

std::vector<DescriptorMatch> HammingMatcher::match(const cv::Mat& query, int maxDistance, float ratio,
                                                   std::vector<int>* nearest) const {
    std::vector<DescriptorMatch> out;
    if (nearest) nearest->assign(static_cast<std::size_t>(query.rows), 257);
    if (query.empty() || train_.empty()) return out;
    CV_Assert(query.type() == CV_8U && query.cols == kBytes);
    const bool fast = usesPopcnt();
    for (int i = 0; i < query.rows; ++i) {
        std::uint64_t q[kWords];
        std::memcpy(q, query.ptr(i), kBytes);
        Best best;
#if MEADOW_HAVE_POPCNT_PATH
        if (fast)
            scanPopcnt(q, train_.data, train_.rows, spots_.data(), sameSpot2_, best);
        else
#endif
            scanPortable(q, train_.data, train_.rows, spots_.data(), sameSpot2_, best);
        (void)fast;
        if (nearest) (*nearest)[static_cast<std::size_t>(i)] = best.distance;
        if (best.index < 0 || best.distance > maxDistance) continue;
        const int second = best.second > 256 ? 256 : best.second;
        if (best.distance >= ratio * second) continue;
        out.push_back({i, best.index, best.distance, second});
    }
    return out;
}

} // namespace engine
