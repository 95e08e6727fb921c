/*
 * Renders a flat page as a pinhole camera sees it and returns the picture with the exact pose and
 * corners behind it. Shooting builds one homography from page pixels to picture pixels, which both
 * warps the page over the background and projects its corners. Pictures with and without a page
 * share the same last step for blur, gain and noise. Random values come from the seeds passed in,
 * so equal inputs repeat a picture.
 */
#include "tests/support/SyntheticCamera.h"

#include <cmath>
#include <stdexcept>

#include <opencv2/imgproc.hpp>

#include "engine/media/Png.h"

namespace synthetic {
namespace {

// Positive turns the page's top edge away from the camera, as a page lying on a desk is seen.
cv::Matx33d rotationX(double degrees) {
    // In OpenCV's frame y points down and z away from the camera, hence the minus. At 30 degrees s
    // is -0.5, so a top-edge point at y = -1 moves to z = +0.5, farther away.
    const double a = -degrees * CV_PI / 180, c = std::cos(a), s = std::sin(a);
    return {1, 0, 0, 0, c, -s, 0, s, c};
}
cv::Matx33d rotationY(double degrees) {
    const double a = degrees * CV_PI / 180, c = std::cos(a), s = std::sin(a);
    return {c, 0, s, 0, 1, 0, -s, 0, c};
}
cv::Matx33d rotationZ(double degrees) {
    const double a = degrees * CV_PI / 180, c = std::cos(a), s = std::sin(a);
    return {c, -s, 0, s, c, 0, 0, 0, 1};
}

} // namespace

cv::Mat desk(cv::Size size, std::uint64_t seed) {
    cv::RNG rng(seed);
    // Wood: long streaks of noise, stretched along x, over a warm grey.
    cv::Mat grain(size.height / 4 + 1, size.width / 16 + 1, CV_32F);
    // The grid has a quarter of the rows but a sixteenth of the columns, so resizing spreads each
    // value over about 4 pixels down and 16 across.
    rng.fill(grain, cv::RNG::NORMAL, 0, 1);
    cv::resize(grain, grain, size, 0, 0, cv::INTER_CUBIC);
    cv::Mat fine(size, CV_32F);
    rng.fill(fine, cv::RNG::NORMAL, 0, 1);
    cv::GaussianBlur(fine, fine, cv::Size(0, 0), 6, 0.8);
    cv::Mat wood = 120 + 18 * grain + 10 * fine;
    cv::Mat out;
    wood.convertTo(out, CV_8U);
    // Squared paper, a pencil, a mug ring, some letters.
    const int w = size.width, h = size.height;
    // Everything drawn from here on takes its place from the same generator, so adding or moving a
    // draw changes what follows for a given seed.
    cv::Rect sheet(rng.uniform(0, w / 2), rng.uniform(0, h / 2), w / 3, h / 3);
    cv::rectangle(out, sheet, cv::Scalar(225), cv::FILLED);
    for (int x = sheet.x; x < sheet.x + sheet.width; x += 12) cv::line(out, {x, sheet.y}, {x, sheet.y + sheet.height}, cv::Scalar(180));
    for (int y = sheet.y; y < sheet.y + sheet.height; y += 12) cv::line(out, {sheet.x, y}, {sheet.x + sheet.width, y}, cv::Scalar(180));
    cv::line(out, {rng.uniform(0, w), rng.uniform(0, h)}, {rng.uniform(0, w), rng.uniform(0, h)}, cv::Scalar(60), 9);
    cv::circle(out, {rng.uniform(0, w), rng.uniform(0, h)}, h / 8, cv::Scalar(70), 6);
    for (int i = 0; i < 6; ++i)
        cv::putText(out, "abc 123", {rng.uniform(0, w - 100), rng.uniform(20, h)}, cv::FONT_HERSHEY_SIMPLEX, 0.8,
                    cv::Scalar(rng.uniform(20, 240)), 2);
    return out;
}

Camera::Camera(cv::Mat page, double widthMeters, engine::CameraIntrinsics intrinsics, cv::Mat background)
    : page_(std::move(page)), widthMeters_(widthMeters), intrinsics_(intrinsics), background_(std::move(background)) {}

Frame Camera::shoot(const View& view, std::uint64_t seed) const {
    Frame frame;
    // Applied right to left: the turn in the page's plane first, then yaw, then tilt.
    frame.rotation = rotationX(view.tilt) * rotationY(view.yaw) * rotationZ(view.turn);
    frame.translation = {view.offsetX, view.offsetY, view.distance};
    const double m = widthMeters_ / page_.cols;
    const cv::Matx33d k(intrinsics_.fx, 0, intrinsics_.cx, 0, intrinsics_.fy, intrinsics_.cy, 0, 0, 1);
    const cv::Matx33d& r = frame.rotation;
    // Page points have z = 0, so the third rotation column drops out and two columns plus the
    // translation make a 3x3 matrix.
    const cv::Matx33d rt(r(0, 0), r(0, 1), frame.translation[0], r(1, 0), r(1, 1), frame.translation[1], r(2, 0), r(2, 1),
                         frame.translation[2]);
    // Puts the origin at the page's middle and scales to metres. For a page 1000 pixels and 0.2 m
    // wide, m is 0.0002 and x = 0 becomes -0.1.
    const cv::Matx33d toMeters(m, 0, -page_.cols / 2.0 * m, 0, m, -page_.rows / 2.0 * m, 0, 0, 1);
    const cv::Matx33d h = k * rt * toMeters;

    // Shrink the page near the size it is seen at first, so the warp does not alias.
    const double seen = intrinsics_.fx * widthMeters_ / view.distance;
    // With fx 800, a 0.2 m page at 0.5 m is seen 320 pixels wide; 1.6 times that is 512, so a 2048
    // pixel page shrinks by 0.25. The limit of 1 prevents enlarging.
    const double shrink = std::min(1.0, 1.6 * seen / page_.cols);
    cv::Mat small;
    cv::resize(page_, small, cv::Size(), shrink, shrink, cv::INTER_AREA);
    // h takes full-size page pixels, so those of the shrunk page are scaled back first: at 0.25, x
    // = 10 becomes 40.
    const cv::Matx33d grow(1.0 / shrink, 0, 0, 0, 1.0 / shrink, 0, 0, 0, 1);
    cv::Mat picture = background_.clone();
    // The transparent border leaves the cloned background wherever the page does not reach.
    cv::warpPerspective(small, picture, h * grow, picture.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);

    std::vector<cv::Point2f> c{{0, 0}, {static_cast<float>(page_.cols), 0},
                               {static_cast<float>(page_.cols), static_cast<float>(page_.rows)}, {0, static_cast<float>(page_.rows)}},
        out;
    // These corners are in full-size page pixels, so they go through h without grow.
    cv::perspectiveTransform(c, out, h);
    frame.corners = {out[0], out[1], out[2], out[3]};
    frame.gray = finish(picture, view, seed);
    return frame;
}

cv::Mat Camera::empty(const View& view, std::uint64_t seed) const { return finish(background_.clone(), view, seed); }

cv::Mat Camera::finish(cv::Mat picture, const View& view, std::uint64_t seed) const {
    if (view.defocus > 0) cv::GaussianBlur(picture, picture, cv::Size(0, 0), view.defocus);
    if (view.blur >= 2) {
        const int n = static_cast<int>(std::round(view.blur));
        cv::Mat kernel = cv::Mat::ones(1, n, CV_32F) / n;
        cv::filter2D(picture, picture, -1, kernel);
    }
    cv::Mat f;
    // Noise comes after the gain, so its sigma does not follow the light. Floats hold values
    // beyond 255 until the last conversion clamps them: at gain 1.5, grey 200 is 300 before noise.
    picture.convertTo(f, CV_32F, view.light);
    cv::Mat noise(f.size(), CV_32F);
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0, view.noise);
    f += noise;
    cv::Mat out;
    f.convertTo(out, CV_8U);
    return out;
}

cv::Mat loadPage(const std::string& name) {
    const auto decoded = engine::Png::decodeFile(std::string(MEADOW_SOURCE_DIR) + "/content/Resources/Imagens/Livro/" + name + ".png");
    if (!decoded) throw std::runtime_error("no page picture " + name);
    const engine::Image& image = *decoded.image;
    // This Mat borrows the decoded image's bytes and is only read. The conversion writes to memory
    // of its own, so the returned picture outlives the image.
    cv::Mat rgba(image.height(), image.width(), CV_8UC4, const_cast<std::uint8_t*>(image.bytes().data()));
    cv::Mat gray;
    cv::cvtColor(rgba, gray, cv::COLOR_RGBA2GRAY);
    return gray;
}

double cornerError(const std::array<cv::Point2f, 4>& a, const std::array<cv::Point2f, 4>& b) {
    double worst = 0;
    for (int i = 0; i < 4; ++i) worst = std::max(worst, static_cast<double>(cv::norm(a[i] - b[i])));
    return worst;
}

} // namespace synthetic
