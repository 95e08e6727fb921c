#pragma once
// Our own brute-force matcher for binary descriptors (ORB, 32 bytes). OpenCV's Hamming matcher
// as Debian builds it (SSE2 baseline, no popcnt) is several times slower than a plain popcount
// loop, so the loop is compiled for the best popcount the processor has (HammingScan.h), all
// paths giving the same matches.
//
// A page is trained from several views, so one spot of the page has several descriptors: the
// second best match that the ratio test compares with is taken only from another spot.
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/HammingScan.h"

namespace engine {

struct DescriptorMatch {
    int query = -1;
    int train = -1;
    int distance = 0;
    int secondDistance = 0;  // best distance at another spot; 256 when there is none
};

class HammingMatcher {
public:
    // `train`: rows of 32 bytes; `spots`: where each row lies on the page (same order).
    // Spots closer than `sameSpot` pixels count as one.
    void setTrain(cv::Mat train, std::vector<cv::Point2f> spots, float sameSpot = 6.f);
    int trainCount() const { return train_.rows; }

    // For each query row, its best and second best (see above). Matches with distance above
    // maxDistance or failing distance < ratio * secondDistance are left out. `nearest`, when
    // given, gets every query row's best distance, kept or not (257 with no train rows).
    std::vector<DescriptorMatch> match(const cv::Mat& query, int maxDistance = 64, float ratio = 0.8f,
                                       std::vector<int>* nearest = nullptr) const;

    // The popcount loop in use: the fastest the processor has unless set (tests compare them).
    // An unsupported path is refused.
    HammingPath path() const { return path_; }
    bool setPath(HammingPath path);

    // The distance of two descriptors.
    static int distance(const std::uint8_t* a, const std::uint8_t* b);

private:
    cv::Mat train_;
    std::vector<std::uint64_t> blocks_;
    std::vector<cv::Point2f> spots_;
    float sameSpot2_ = 36.f;
    HammingPath path_ = fastestHammingPath();
};

} // namespace engine
