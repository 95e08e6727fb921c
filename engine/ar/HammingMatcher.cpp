/*
 * Holds the descriptors of the trained pages and finds, for each query row, the nearest one that
 * passes a distance limit and a ratio test. setTrain() comes first and builds the blocked copy;
 * match() then lends both copies to scanHamming(), and without train rows it finds nothing.
 */
#include "engine/ar/HammingMatcher.h"

#include <bit>
#include <cstring>

namespace engine {
namespace {

constexpr int kBytes = 32;
constexpr int kWords = kBytes / 8;

} // namespace

int HammingMatcher::distance(const std::uint8_t* a, const std::uint8_t* b) {
    int d = 0;
    for (int i = 0; i < kBytes; ++i) d += std::popcount(static_cast<unsigned>(a[i] ^ b[i]));
    return d;
}

bool HammingMatcher::setPath(HammingPath path) {
    if (!hammingPathSupported(path)) return false;
    path_ = path;
    return true;
}

void HammingMatcher::setTrain(cv::Mat train, std::vector<cv::Point2f> spots, float sameSpot) {
    // The scans step through the rows 32 bytes at a time from one pointer, so the rows must lie
    // without gaps.
    CV_Assert(train.empty() || (train.type() == CV_8U && train.cols == kBytes && train.isContinuous()));
    CV_Assert(static_cast<int>(spots.size()) == train.rows);
    train_ = std::move(train);
    blocks_ = hammingBlocks(train_.data, train_.rows);
    spots_ = std::move(spots);
    sameSpot2_ = sameSpot * sameSpot;
}

std::vector<DescriptorMatch> HammingMatcher::match(const cv::Mat& query, int maxDistance, float ratio,
                                                   std::vector<int>* nearest) const {
    std::vector<DescriptorMatch> out;
    if (nearest) nearest->assign(static_cast<std::size_t>(query.rows), 257);
    if (query.empty() || train_.empty()) return out;
    CV_Assert(query.type() == CV_8U && query.cols == kBytes);
    const HammingTrain train{train_.data, train_.rows, blocks_.data(), spots_.data(), sameSpot2_};
    for (int i = 0; i < query.rows; ++i) {
        std::uint64_t q[kWords];
        std::memcpy(q, query.ptr(i), kBytes);
        HammingBest best;
        scanHamming(path_, q, train, best);
        if (nearest) (*nearest)[static_cast<std::size_t>(i)] = best.distance;
        if (best.index < 0 || best.distance > maxDistance) continue;
        // 257 means no other spot was seen. Capped at 256 and with ratio 0.8, the limit is 204.8,
        // so maxDistance decides alone at its default of 64.
        const int second = best.second > 256 ? 256 : best.second;
        if (best.distance >= ratio * second) continue;
        out.push_back({i, best.index, best.distance, second});
    }
    return out;
}

} // namespace engine
