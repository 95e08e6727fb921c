#pragma once
// ORB features of one picture taken a few pyramid levels at a time, so that their cost can be
// spread over frames. Each level is built and given its share of the features as OpenCV's ORB
// does over its whole pyramid (the same successive shrinking of picture and mask, the same count
// per level), so all the levels together are the features one ORB call would give.
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

namespace engine {

struct OrbFeatures {
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
};

struct OrbSettings {
    int features = 500;
    float scaleFactor = 1.2f;
    int levels = 8;
    int edgeThreshold = 31;
    int patchSize = 31;
    int fastThreshold = 12;
};

class OrbLevels {
public:
    explicit OrbLevels(const OrbSettings& settings);

    // Starts on a picture (copied) and a mask (may be empty); what was extracted before is dropped.
    void start(const cv::Mat& gray, const cv::Mat& mask);
    // Extracts the next `count` levels into features(). Returns whether every level is in.
    bool extract(int count);
    bool done() const { return next_ >= settings_.levels; }
    OrbFeatures take() { return std::move(features_); }

    // One ORB call over the whole pyramid, with the same settings.
    cv::Ptr<cv::ORB> whole() const;

private:
    void extractLevel();

    OrbSettings settings_;
    std::vector<int> perLevel_;
    int next_ = 0;
    cv::Size size_;
    cv::Mat level_, levelMask_;  // the picture and mask at level next_ - 1 (or the original at 0)
    OrbFeatures features_;
};

} // namespace engine
