// The synthetic camera the tracker's tests measure against: its pictures are the same bytes on
// every processor (the tracker's bounds were set on them), and its plain filters do what OpenCV's
// do, to within a grey level.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <opencv2/imgproc.hpp>

#include "tests/support/PlainFilters.h"
#include "tests/support/SyntheticCamera.h"

namespace {

const engine::CameraIntrinsics kCamera = engine::CameraIntrinsics::assumed(640, 480);

// FNV-1a over the picture's bytes, then the true corners' bytes.
std::string digest(const synthetic::Frame& frame) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const std::uint8_t* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    // Row by row, because a Mat's rows may have padding between them; cols serves as a byte count
    // only because a grey pixel is one byte.
    for (int y = 0; y < frame.gray.rows; ++y) mix(frame.gray.ptr<std::uint8_t>(y), static_cast<std::size_t>(frame.gray.cols));
    // The corners go in as raw bytes, so a difference in the last bit of one coordinate already
    // changes the digest.
    mix(reinterpret_cast<const std::uint8_t*>(frame.corners.data()), sizeof frame.corners);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

TEST(SyntheticCamera, MakesTheSamePicturesOnEveryProcessor) {
    // A digest that changes everywhere is a changed camera: update the table. One that changes on
    // one processor only is an operation that rounds differently there.
    struct Case {
        const char* what;
        synthetic::View view;
        const char* digest;
    };
    // Settings a row leaves out keep View's defaults, so a changed default alters these digests
    // too.
    const Case cases[] = {
        {"flat, sensor noise", {.tilt = 20, .distance = 0.45}, "c40b2fdb7f93ac50"},
        {"far and turned", {.tilt = 50, .turn = 100, .distance = 0.78, .noise = 0}, "9361f7e589fbb21d"},
        {"defocus and a sideways blur", {.tilt = 50, .turn = 100, .distance = 0.78, .defocus = 0.5, .blur = 6}, "a11daaa942c6244a"},
        {"a slanted blur, dim", {.tilt = 15, .distance = 0.45, .blur = 9, .blurAngle = 30, .light = 0.6}, "4aa049efa31eb365"},
        {"curled", {.tilt = 20, .distance = 0.45, .curl = 0.03}, "0704c71a54945994"},
        {"a hand", {.tilt = 20, .turn = 80, .distance = 0.45, .noise = 3, .hand = 0.40}, "9689a003b5f634c8"},
        {"a glare spot", {.tilt = 25, .distance = 0.45, .noise = 3, .glare = 0.22}, "75e00acc0331673b"},
        {"JPEG", {.tilt = 20, .distance = 0.45, .jpeg = 60}, "7a51ae4f2efc0790"},
    };
    const synthetic::Camera camera(synthetic::loadPage("Pagina8"), 0.20, kCamera, synthetic::desk({640, 480}, 7));
    for (const Case& c : cases) EXPECT_EQ(digest(camera.shoot(c.view, 11)), c.digest) << c.what;
    // Only the picture is set; the corners stay as a new Frame has them and still go into the
    // digest.
    synthetic::Frame desk;
    desk.gray = camera.empty({.defocus = 1.5, .noise = 8}, 5);
    EXPECT_EQ(digest(desk), "8e50a6c7acbc6ffa") << "the desk alone";
}

int largestDifference(const cv::Mat& a, const cv::Mat& b) {
    EXPECT_EQ(a.size(), b.size());
    // 256 is more than two 8-bit greys can differ by, so the caller's bound fails as well; absdiff
    // would throw on unequal sizes.
    if (a.size() != b.size()) return 256;
    cv::Mat d;
    cv::absdiff(a, b, d);
    double most = 0;
    cv::minMaxLoc(d.reshape(1), nullptr, &most);
    return static_cast<int>(std::ceil(most));
}

TEST(SyntheticCamera, PlainFiltersAgreeWithOpenCv) {
    const cv::Mat page = synthetic::loadPage("Pagina3");
    for (double scale : {1.0, 0.5, 0.37, 0.2}) {
        cv::Mat expected;
        cv::resize(page, expected, cv::Size(), scale, scale, cv::INTER_AREA);
        EXPECT_LE(largestDifference(synthetic::plain::shrinkByArea(page, scale), expected), 1) << "shrunk to " << scale;
    }

    // 17 columns to 160 and 31 rows to 120 are factors of about 9.4 and 3.9, neither of them whole
    // and the two unequal, so swapped axes or a whole-number shortcut would show.
    cv::Mat coarse(31, 17, CV_64F);
    cv::RNG(3).fill(coarse, cv::RNG::UNIFORM, 0, 255);
    cv::Mat grown;
    cv::resize(coarse, grown, {160, 120}, 0, 0, cv::INTER_CUBIC);
    EXPECT_LE(largestDifference(synthetic::plain::growCubic(coarse, {160, 120}), grown), 1);

    // A view into the page, not a copy: filter2D by default reads the page's own pixels beyond the
    // patch's edge, so the edges are compared on those.
    const cv::Mat patch = page(cv::Rect(200, 300, 120, 90));
    cv::Mat slanted(7, 7, CV_64F, cv::Scalar(0));
    for (int i = 0; i < 7; ++i) slanted.at<double>(i, 6 - i) = 1.0 / 7;
    // The even width has no middle: OpenCV anchors it at 6 / 2 = 3, so a pixel averages from 3 to
    // its left to 2 to its right.
    for (const cv::Mat& kernel : {cv::Mat(1, 6, CV_64F, cv::Scalar(1.0 / 6)), slanted}) {
        cv::Mat expected;
        cv::filter2D(patch, expected, -1, kernel);
        EXPECT_LE(largestDifference(synthetic::plain::correlate(patch, kernel), expected), 1) << kernel.size();
    }

    cv::Mat block;
    page(cv::Rect(400, 500, 8, 8)).convertTo(block, CV_64F, 1, -128);
    cv::Mat coefficients;
    cv::dct(block, coefficients);
    EXPECT_LT(cv::norm(synthetic::plain::cosineTransform(block), coefficients, cv::NORM_INF), 1e-9);
    // The inverse is fed OpenCV's coefficients, not the plain transform's, so an error in the
    // forward one can't cancel out here.
    EXPECT_LT(cv::norm(synthetic::plain::inverseCosineTransform(coefficients), block, cv::NORM_INF), 1e-9);
}

} // namespace
