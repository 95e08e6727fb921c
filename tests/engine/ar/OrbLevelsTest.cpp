// The features taken a few pyramid levels at a time must be the very features one ORB call over
// the whole pyramid gives: the spread search relies on it to find what a whole search finds.
#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "engine/ar/OrbLevels.h"
#include "engine/ar/PageDetector.h"
#include "tests/support/SyntheticCamera.h"

namespace {

using engine::OrbFeatures;
using engine::OrbLevels;
using engine::PageDetector;

void expectSame(const OrbFeatures& whole, const OrbFeatures& parts) {
    ASSERT_EQ(whole.keypoints.size(), parts.keypoints.size());
    ASSERT_GT(whole.keypoints.size(), 100u);
    for (std::size_t i = 0; i < whole.keypoints.size(); ++i) {
        const cv::KeyPoint& a = whole.keypoints[i];
        const cv::KeyPoint& b = parts.keypoints[i];
        SCOPED_TRACE("keypoint " + std::to_string(i));
        EXPECT_EQ(a.pt, b.pt);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.angle, b.angle);
        EXPECT_EQ(a.response, b.response);
        EXPECT_EQ(a.octave, b.octave);
    }
    ASSERT_EQ(whole.descriptors.size(), parts.descriptors.size());
    EXPECT_EQ(cv::norm(whole.descriptors, parts.descriptors, cv::NORM_HAMMING), 0);
}

TEST(OrbLevels, ThePartsTogetherAreTheFeaturesOfTheWholePyramid) {
    const auto camera = synthetic::Camera(synthetic::loadPage("Pagina4"), 0.20, engine::CameraIntrinsics::assumed(640, 480),
                                          synthetic::desk({640, 480}, 5));
    const cv::Mat gray = camera.shoot({.tilt = 30, .distance = 0.5, .offsetX = -0.05}, 2).gray;
    // A tracked page's place left out, as the search does, with slanted edges through every level.
    cv::Mat mask(gray.size(), CV_8U, cv::Scalar(255));
    const std::vector<cv::Point> page{{120, 90}, {330, 70}, {360, 400}, {100, 380}};
    cv::fillConvexPoly(mask, page, cv::Scalar(0));
    const struct {
        const char* what;
        cv::Mat mask;
        std::vector<int> steps;
    } cases[] = {
        {"two steps, masked", mask, {2, 6}},
        {"a level a step, masked", mask, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"all at once, no mask", cv::Mat(), {8}},
        {"uneven steps, no mask", cv::Mat(), {3, 1, 4}},
    };
    OrbLevels levels(PageDetector::kOrb);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OrbFeatures whole;
        levels.whole()->detectAndCompute(gray, c.mask, whole.keypoints, whole.descriptors);
        // Another picture started before must leave nothing behind.
        levels.start(cv::Mat(gray.size(), CV_8U, cv::Scalar(90)), cv::Mat());
        levels.extract(1);
        levels.start(gray, c.mask);
        for (std::size_t s = 0; s < c.steps.size(); ++s) {
            EXPECT_FALSE(levels.done());
            EXPECT_EQ(levels.extract(c.steps[s]), s + 1 == c.steps.size());
        }
        expectSame(whole, levels.take());
    }
}

} // namespace
