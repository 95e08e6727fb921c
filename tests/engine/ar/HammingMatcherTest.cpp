// Our matcher against OpenCV's brute-force Hamming matcher on random descriptors, its popcount
// loops against each other on a page's real descriptors, and the rule that a second best at the
// same page spot does not count.
#include <gtest/gtest.h>

#include <opencv2/features2d.hpp>

#include "engine/ar/HammingMatcher.h"
#include "engine/ar/OrbLevels.h"
#include "engine/ar/PageDetector.h"
#include "tests/support/SyntheticCamera.h"

namespace {

using engine::HammingMatcher;
using engine::HammingPath;

TEST(HammingMatcher, FindsTheSameNearestAsOpenCv) {
    cv::RNG rng(5);
    cv::Mat train(700, 32, CV_8U), query(90, 32, CV_8U);
    rng.fill(train, cv::RNG::UNIFORM, 0, 256);
    rng.fill(query, cv::RNG::UNIFORM, 0, 256);
    // Some queries are noisy copies of train rows, so there are real matches as well.
    for (int i = 0; i < 60; ++i) {
        train.row(i * 7).copyTo(query.row(i));
        query.at<unsigned char>(i, i % 32) ^= 0x5a;
    }
    std::vector<cv::Point2f> spots;
    for (int i = 0; i < train.rows; ++i) spots.emplace_back(static_cast<float>(i * 10), 0.f);
    HammingMatcher ours;
    ours.setTrain(train.clone(), spots);
    std::vector<int> nearest;
    const auto found = ours.match(query, 256, 1.01f, &nearest);

    std::vector<std::vector<cv::DMatch>> theirs;
    cv::BFMatcher(cv::NORM_HAMMING).knnMatch(query, train, theirs, 2);
    ASSERT_EQ(found.size(), static_cast<std::size_t>(query.rows));
    for (const auto& m : found) {
        EXPECT_EQ(m.distance, static_cast<int>(theirs[static_cast<std::size_t>(m.query)][0].distance));
        EXPECT_EQ(m.secondDistance, static_cast<int>(theirs[static_cast<std::size_t>(m.query)][1].distance));
        EXPECT_EQ(m.distance, HammingMatcher::distance(query.ptr(m.query), train.ptr(m.train)));
    }
    for (int i = 0; i < 60; ++i) EXPECT_EQ(found[static_cast<std::size_t>(i)].train, i * 7);
    // The nearest distance of every row, also of those the ratio test leaves out.
    ours.match(query, 10, 0.5f, &nearest);
    ASSERT_EQ(nearest.size(), static_cast<std::size_t>(query.rows));
    for (int i = 0; i < query.rows; ++i)
        EXPECT_EQ(nearest[static_cast<std::size_t>(i)], static_cast<int>(theirs[static_cast<std::size_t>(i)][0].distance));
}

// Every path the processor has, against the portable loop, on ORB features of camera pictures:
// a tilted, blurred view of a page against the front view of the same page and of another (near
// and far matches, many equal distances), with the train rows cut to sizes around the vector
// loops' blocks of eight.
TEST(HammingMatcher, EveryPopcountPathGivesTheSameBestAndSecondBest) {
    const auto camera = engine::CameraIntrinsics::assumed(640, 480);
    const auto shoot = [&](const char* page, const synthetic::View& view) {
        const synthetic::Camera shot(synthetic::loadPage(page), 0.20, camera, synthetic::desk({640, 480}, 3));
        engine::OrbFeatures f;
        engine::OrbLevels(engine::PageDetector::kOrb).whole()->detectAndCompute(shot.shoot(view, 1).gray, cv::noArray(), f.keypoints, f.descriptors);
        return f;
    };
    const cv::Mat query = shoot("Pagina4", {.tilt = 35, .turn = 20, .distance = 0.5, .blur = 3}).descriptors;
    ASSERT_GT(query.rows, 300);

    int compared = 0;
    for (const char* page : {"Pagina4", "Pagina7"}) {
        const engine::OrbFeatures train = shoot(page, {.distance = 0.35});
        for (const int rows : {1, 7, 8, 9, 23, train.descriptors.rows}) {
            std::vector<cv::Point2f> spots;
            for (int r = 0; r < rows; ++r) spots.push_back(train.keypoints[static_cast<std::size_t>(r)].pt);
            HammingMatcher reference;
            reference.setTrain(train.descriptors.rowRange(0, rows).clone(), spots);
            ASSERT_TRUE(reference.setPath(HammingPath::Portable));
            std::vector<int> wantNearest, gotNearest;
            const auto want = reference.match(query, 256, 1.01f, &wantNearest);
            for (const HammingPath path : {HammingPath::Popcnt, HammingPath::Avx2, HammingPath::Avx512, HammingPath::Neon}) {
                HammingMatcher other = reference;
                if (!other.setPath(path)) continue;
                SCOPED_TRACE(std::string(page) + ", " + engine::hammingPathName(path) + ", " + std::to_string(rows) + " rows");
                const auto got = other.match(query, 256, 1.01f, &gotNearest);
                ASSERT_EQ(got.size(), want.size());
                for (std::size_t i = 0; i < got.size(); ++i) {
                    EXPECT_EQ(got[i].query, want[i].query);
                    EXPECT_EQ(got[i].train, want[i].train);
                    EXPECT_EQ(got[i].distance, want[i].distance);
                    EXPECT_EQ(got[i].secondDistance, want[i].secondDistance);
                }
                EXPECT_EQ(gotNearest, wantNearest);
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0) << "no popcount path but the portable one on this processor";
}

TEST(HammingMatcher, TheSameSpotSeenInTwoViewsIsNotItsOwnRival) {
    cv::RNG rng(9);
    cv::Mat train(3, 32, CV_8U);
    rng.fill(train, cv::RNG::UNIFORM, 0, 256);
    train.row(0).copyTo(train.row(1));  // one spot, two views
    train.at<unsigned char>(1, 0) ^= 1;
    HammingMatcher matcher;
    matcher.setTrain(train.clone(), {{50, 50}, {51, 50}, {300, 10}});
    const auto found = matcher.match(train.row(0).clone());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].train, 0);
    EXPECT_GT(found[0].secondDistance, 40);  // the third row, not the copy
}

} // namespace
