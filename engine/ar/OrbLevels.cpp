/*
 * Spreads ORB extraction over several calls. The constructor fixes how many features each level
 * gets, start() copies the picture and resets the count, and each extract() shrinks the kept level
 * further and appends its features, until done() holds and take() moves them out.
 */
#include "engine/ar/OrbLevels.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace engine {
namespace {

// OpenCV's share of the features per level: a geometric series, the last level taking the rest.
std::vector<int> featuresPerLevel(const OrbSettings& s) {
    std::vector<int> counts(static_cast<std::size_t>(s.levels));
    const float factor = static_cast<float>(1.0 / s.scaleFactor);
    // The first term of a series that sums to the wanted total. 500 features, factor 1.2 and 8
    // levels give 108.6, so the levels get 109, 90, 75, 63, 52, 44, 36 and the remaining 31.
    float desired = static_cast<float>(s.features) * (1 - factor) / (1 - static_cast<float>(std::pow(static_cast<double>(factor), s.levels)));
    int sum = 0;
    for (int level = 0; level + 1 < s.levels; ++level) {
        counts[static_cast<std::size_t>(level)] = cvRound(desired);
        sum += counts[static_cast<std::size_t>(level)];
        desired *= factor;
    }
    counts.back() = std::max(s.features - sum, 0);
    return counts;
}

} // namespace

OrbLevels::OrbLevels(const OrbSettings& settings) : settings_(settings), perLevel_(featuresPerLevel(settings)) {
    // Counts as done until start() supplies a picture, so an early extract() does nothing.
    next_ = settings_.levels;
}

cv::Ptr<cv::ORB> OrbLevels::whole() const {
    return cv::ORB::create(settings_.features, settings_.scaleFactor, settings_.levels, settings_.edgeThreshold, 0, 2,
                           cv::ORB::HARRIS_SCORE, settings_.patchSize, settings_.fastThreshold);
}

void OrbLevels::start(const cv::Mat& gray, const cv::Mat& mask) {
    gray.copyTo(level_);
    size_ = gray.size();
    // Without the release, the mask of the previous picture would still apply.
    if (mask.empty()) levelMask_.release();
    else mask.copyTo(levelMask_);
    features_ = {};
    next_ = 0;
}

bool OrbLevels::extract(int count) {
    for (int i = 0; i < count && !done(); ++i) extractLevel();
    return done();
}

void OrbLevels::extractLevel() {
    const int level = next_++;
    const float scale = static_cast<float>(std::pow(static_cast<double>(settings_.scaleFactor), level));
    if (level > 0) {
        // As ORB builds its pyramid: each level shrunk from the one before, the mask kept only
        // where it stays whole.
        const cv::Size size(cvRound(static_cast<float>(size_.width) / scale), cvRound(static_cast<float>(size_.height) / scale));
        cv::Mat smaller;
        cv::resize(level_, smaller, size, 0, 0, cv::INTER_LINEAR_EXACT);
        level_ = smaller;
        if (!levelMask_.empty()) {
            cv::Mat smallerMask;
            cv::resize(levelMask_, smallerMask, size, 0, 0, cv::INTER_LINEAR_EXACT);
            // Only pixels still at 255 survive, so blended mask edges drop out.
            cv::threshold(smallerMask, levelMask_, 254, 0, cv::THRESH_TOZERO);
        }
    }
    const int count = perLevel_[static_cast<std::size_t>(level)];
    // Left only after shrinking, because the next level is built from this one.
    if (count == 0) return;
    const auto orb = cv::ORB::create(count, settings_.scaleFactor, 1, settings_.edgeThreshold, 0, 2, cv::ORB::HARRIS_SCORE,
                                     settings_.patchSize, settings_.fastThreshold);
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    orb->detectAndCompute(level_, levelMask_, keypoints, descriptors);
    for (auto& k : keypoints) {
        // Found in the level's own pixels, so scaled back to the original: at level 2, (100, 50)
        // becomes (144, 72).
        k.pt *= scale;
        k.size = static_cast<float>(settings_.patchSize) * scale;
        k.octave = level;
    }
    features_.keypoints.insert(features_.keypoints.end(), keypoints.begin(), keypoints.end());
    features_.descriptors.push_back(descriptors);
}

} // namespace engine
