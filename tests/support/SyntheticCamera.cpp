/*
 * Renders a page lying on a desk as a pinhole camera would see it, and returns the picture
 * together with the pose and corners it was made from. shoot works out the pose, warps the page
 * over a copy of the background, lays glare and then a hand on top, and passes the result to
 * finish for blur, light, noise and JPEG loss. The curled page, the page mask and the glare are
 * placed through where, which projects a point of the sheet with the same pose as shoot. Random
 * parts come from generators seeded by the caller.
 */
#include "tests/support/SyntheticCamera.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <opencv2/imgproc.hpp>

#include "engine/media/Png.h"
#include "tests/support/PlainFilters.h"

namespace synthetic {
namespace {

// Positive turns the page's top edge away from the camera, as a page lying on a desk is seen.
cv::Matx33d rotationX(double degrees) {
    // The sign is flipped because y runs down the page: at 30 degrees a top point (0, -1, 0) gets
    // z = 0.5, which is farther from the camera.
    const double a = -degrees * CV_PI / 180, c = std::cos(a), s = std::sin(a);
    return {1, 0, 0, 0, c, -s, 0, s, c};
}
cv::Matx33d rotationY(double degrees) {
    // Positive brings the page's right edge nearer: at 30 degrees (1, 0, 0) gets z = -0.5.
    const double a = degrees * CV_PI / 180, c = std::cos(a), s = std::sin(a);
    return {c, 0, s, 0, 1, 0, -s, 0, c};
}
cv::Matx33d rotationZ(double degrees) {
    // As y runs down in the picture, positive turns the page clockwise.
    const double a = degrees * CV_PI / 180, c = std::cos(a), s = std::sin(a);
    return {c, -s, 0, s, c, 0, 0, 0, 1};
}

} // namespace

cv::Mat desk(cv::Size size, std::uint64_t seed) {
    // One generator feeds the coarse noise, the fine noise and then the objects, so adding or
    // moving a draw changes whatever is drawn after it.
    cv::RNG rng(seed);
    // Wood: long streaks of noise, stretched along x, over a warm grey.
    cv::Mat coarse(size.height / 4 + 1, size.width / 16 + 1, CV_32F);
    rng.fill(coarse, cv::RNG::NORMAL, 0, 1);
    cv::Mat coarse64;
    coarse.convertTo(coarse64, CV_64F);
    // One coarse cell grows to roughly 16 pixels across and 4 down, which makes the streaks run
    // along x.
    const cv::Mat grain = plain::growCubic(coarse64, size);
    cv::Mat fine(size, CV_32F);
    rng.fill(fine, cv::RNG::NORMAL, 0, 1);
    // Sigma 6 across but 0.8 down, so the fine noise is drawn out in the same direction as the
    // grain.
    cv::GaussianBlur(fine, fine, cv::Size(0, 0), 6, 0.8);
    cv::Mat out(size, CV_8U);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            out.at<std::uint8_t>(y, x) = plain::grey(120 + 18 * grain.at<double>(y, x) + 10 * static_cast<double>(fine.at<float>(y, x)));
    // Squared paper, a pencil, a mug ring, some letters. Each number is drawn in a statement of its
    // own, as the order a call's arguments are worked out in differs between processors; the order
    // here is the one the desks were first made with on x86-64.
    const int w = size.width, h = size.height;
    const auto draw = [&rng](int from, int to) { return rng.uniform(from, to); };
    // The corner stays within the first half and the sheet takes a third, so it ends by about 5/6
    // of the desk and fits whole.
    const int sheetY = draw(0, h / 2), sheetX = draw(0, w / 2);
    const cv::Rect sheet(sheetX, sheetY, w / 3, h / 3);
    cv::rectangle(out, sheet, cv::Scalar(225), cv::FILLED);
    for (int x = sheet.x; x < sheet.x + sheet.width; x += 12) cv::line(out, {x, sheet.y}, {x, sheet.y + sheet.height}, cv::Scalar(180));
    for (int y = sheet.y; y < sheet.y + sheet.height; y += 12) cv::line(out, {sheet.x, y}, {sheet.x + sheet.width, y}, cv::Scalar(180));
    const int pencilX1 = draw(0, w), pencilY1 = draw(0, h), pencilX0 = draw(0, w), pencilY0 = draw(0, h);
    cv::line(out, {pencilX0, pencilY0}, {pencilX1, pencilY1}, cv::Scalar(60), 9);
    const int ringX = draw(0, w), ringY = draw(0, h);
    cv::circle(out, {ringX, ringY}, h / 8, cv::Scalar(70), 6);
    for (int i = 0; i < 6; ++i) {
        // putText takes the left end of the baseline, so y starts at 20 to leave room for the
        // letters above it. The ranges need a desk wider than 100 pixels and higher than 20.
        const int ink = draw(20, 240), x = draw(0, w - 100), y = draw(20, h);
        cv::putText(out, "abc 123", {x, y}, cv::FONT_HERSHEY_SIMPLEX, 0.8, cv::Scalar(ink), 2);
    }
    return out;
}

// The page's height in metres is not passed in: it follows from widthMeters and the picture's
// proportions. The background's size becomes the size of the pictures.
Camera::Camera(cv::Mat page, double widthMeters, engine::CameraIntrinsics intrinsics, cv::Mat background)
    : page_(std::move(page)), widthMeters_(widthMeters), intrinsics_(intrinsics), background_(std::move(background)) {}

Frame Camera::shoot(const View& view, std::uint64_t seed) const {
    Frame frame;
    // Read from right to left: the page is first turned in its own plane, then yawed, then tilted.
    frame.rotation = rotationX(view.tilt) * rotationY(view.yaw) * rotationZ(view.turn);
    // Where the page's middle lies in camera space. The distance is divided by further down, so it
    // must be above zero.
    frame.translation = {view.offsetX, view.offsetY, view.distance};
    // Metres per page pixel: a page 0.2 m wide with 1000 columns gives 0.0002.
    const double m = widthMeters_ / page_.cols;
    const cv::Matx33d k(intrinsics_.fx, 0, intrinsics_.cx, 0, intrinsics_.fy, intrinsics_.cy, 0, 0, 1);
    const cv::Matx33d& r = frame.rotation;
    // The flat page has z = 0, so the rotation's third column drops out and the pose becomes a 3x3
    // homography.
    const cv::Matx33d rt(r(0, 0), r(0, 1), frame.translation[0], r(1, 0), r(1, 1), frame.translation[1], r(2, 0), r(2, 1),
                         frame.translation[2]);
    // Moves the origin to the page's middle: with 1000 columns at 0.0002 m, column 0 is at -0.1 m
    // and column 1000 at 0.1 m.
    const cv::Matx33d toMeters(m, 0, -page_.cols / 2.0 * m, 0, m, -page_.rows / 2.0 * m, 0, 0, 1);
    const cv::Matx33d h = k * rt * toMeters;

    // Shrink the page near the size it is seen at first, so the warp does not alias.
    const double seen = intrinsics_.fx * widthMeters_ / view.distance;
    // With fx 1000, a 0.2 m page at 0.4 m is seen 500 pixels wide. A page of 2000 columns then
    // shrinks by 0.4 to 800, which leaves the warp a reduction of 1.6 face on. A page is not
    // enlarged here.
    const double shrink = std::min(1.0, 1.6 * seen / page_.cols);
    const cv::Mat small = plain::shrinkByArea(page_, shrink);
    cv::Mat picture = background_.clone();
    if (view.curl > 0) {
        drawCurled(small, view, picture);
        // Top left, top right, bottom right, bottom left, the same order as in the flat branch;
        // addHand counts on index 2 being the bottom right.
        for (std::size_t i = 0; i < 4; ++i) frame.corners[i] = where(view, {i == 1 || i == 2 ? 1.0 : 0.0, i >= 2 ? 1.0 : 0.0});
    } else {
        // h expects pixels of the full page, so coordinates in the shrunken one are scaled back up
        // first.
        const cv::Matx33d grow(1.0 / shrink, 0, 0, 0, 1.0 / shrink, 0, 0, 0, 1);
        // The transparent border leaves desk pixels that the page does not cover as they are,
        // which is why picture starts as a copy of the background.
        cv::warpPerspective(small, picture, h * grow, picture.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
        std::vector<cv::Point2f> c{{0, 0}, {static_cast<float>(page_.cols), 0},
                                   {static_cast<float>(page_.cols), static_cast<float>(page_.rows)}, {0, static_cast<float>(page_.rows)}},
            out;
        cv::perspectiveTransform(c, out, h);
        frame.corners = {out[0], out[1], out[2], out[3]};
    }
    // The mask comes from the outline, so both effects can share it. Glare goes first, as the hand
    // lies above the page and has to hide it.
    if (view.glare > 0 || view.hand > 0) {
        const cv::Mat onPage = pageMask(view, picture.size());
        if (view.glare > 0) addGlare(view, onPage, picture);
        if (view.hand > 0) frame.handShare = addHand(view, frame.corners, onPage, picture);
    }
    frame.gray = finish(picture, view, seed);
    return frame;
}

// The bare desk goes through the same finishing as a shot, so of the view only the blur, light,
// noise and JPEG settings count here.
cv::Mat Camera::empty(const View& view, std::uint64_t seed) const { return finish(background_.clone(), view, seed); }

// Turns a position given as fractions of the page, (0, 0) top left to (1, 1) bottom right, into
// metres from its middle, before any rotation.
cv::Vec3d Camera::onSheet(const View& view, cv::Point2d p) const {
    const double w = widthMeters_, h = widthMeters_ * page_.rows / page_.cols;
    double x = (p.x - 0.5) * w, z = 0;
    if (view.curl > 0 && x > 0) {
        // The right half bends on a circle whose arc, as long as that half, rises by `curl`.
        const double length = w / 2;
        // At the smallest radius the half page is a half circle and rises 2 * length / pi, the
        // highest curl that can be reached; at 1e3 it is nearly flat. The rise falls as the radius
        // grows, so a rise above `curl` moves lo up. For a length of 0.1 and a curl of 0.02,
        // radius 0.25 rises 0.0197, slightly too little, so the search settles just below it.
        double lo = length / CV_PI, hi = 1e3;
        for (int i = 0; i < 60; ++i) {
            const double radius = (lo + hi) / 2;
            (radius * (1 - std::cos(length / radius)) > view.curl ? lo : hi) = radius;
        }
        // The old x is a length along the arc, so the paper bends without stretching and the edge
        // moves inwards as it rises.
        const double radius = (lo + hi) / 2, angle = x / radius;
        x = radius * std::sin(angle);
        z = -radius * (1 - std::cos(angle));  // towards the camera: the page's z runs into it
    }
    return {x, (p.y - 0.5) * h, z};
}

// Has to build the same pose as shoot, or the corners, mask and glare would drift away from the
// warped page. With no offset, the middle of the page lands on (cx, cy).
cv::Point2f Camera::where(const View& view, cv::Point2d onPage) const {
    const cv::Matx33d r = rotationX(view.tilt) * rotationY(view.yaw) * rotationZ(view.turn);
    const cv::Vec3d c = r * onSheet(view, onPage) + cv::Vec3d(view.offsetX, view.offsetY, view.distance);
    return {static_cast<float>(intrinsics_.fx * c[0] / c[2] + intrinsics_.cx), static_cast<float>(intrinsics_.fy * c[1] / c[2] + intrinsics_.cy)};
}

// A curled page in upright strips, each flat enough to be a homography: the left half is one.
void Camera::drawCurled(const cv::Mat& page, const View& view, cv::Mat& picture) const {
    const int half = page.cols / 2;
    std::vector<int> cuts{0, half};
    // For a page of 640 columns the cuts are 0, 320, 330, 340 and so on to 640: one wide strip for
    // the flat half and 32 narrow ones for the bend.
    for (int i = 1; i <= 32; ++i) cuts.push_back(half + (page.cols - half) * i / 32);
    const cv::Rect frame(cv::Point(0, 0), picture.size());
    for (std::size_t s = 0; s + 1 < cuts.size(); ++s) {
        const int a = cuts[s], b = std::min(cuts[s + 1] + 1, page.cols);  // a pixel of overlap: no seams
        if (b <= a) continue;
        const float rows = static_cast<float>(page.rows), width = static_cast<float>(b - a);
        std::vector<cv::Point2f> from{{0, 0}, {width, 0}, {width, rows}, {0, rows}}, to;
        // Positions are passed as fractions of the page, so it does not matter that this page was
        // shrunk.
        for (const auto& f : from) to.push_back(where(view, {(a + f.x) / page.cols, f.y / rows}));
        const cv::Rect box = cv::boundingRect(to) & frame;
        // A strip wholly outside the picture has nothing to draw, and an empty target could not be
        // warped into.
        if (box.area() == 0) continue;
        // The target below has its own origin at the box's corner, so the homography is moved by
        // the same amount.
        const cv::Matx33d shift(1, 0, -box.x, 0, 1, -box.y, 0, 0, 1);
        // A view into picture, not a copy: the warp writes straight through it, and the size
        // passed must remain the box's or OpenCV would allocate a new matrix instead.
        cv::Mat into = picture(box);
        cv::warpPerspective(page(cv::Rect(a, 0, b - a, page.rows)), into, shift * cv::Matx33d(cv::getPerspectiveTransform(from, to)),
                            box.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
    }
}

// Where the page is in the picture, from its outline (curl included).
cv::Mat Camera::pageMask(const View& view, cv::Size size) const {
    std::vector<cv::Point> outline;
    constexpr int kSteps = 24;
    // Walks clockwise from the top left. Each side stops one step before its end because the next
    // one starts there; the steps between corners let the outline follow a curled edge.
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < kSteps; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            const cv::Point2d p = side == 0 ? cv::Point2d(t, 0) : side == 1 ? cv::Point2d(1, t) : side == 2 ? cv::Point2d(1 - t, 1) : cv::Point2d(0, 1 - t);
            const cv::Point2f q = where(view, p);
            outline.emplace_back(cvRound(q.x), cvRound(q.y));
        }
    cv::Mat mask(size, CV_8U, cv::Scalar(0));
    cv::fillPoly(mask, std::vector<std::vector<cv::Point>>{outline}, cv::Scalar(255));
    return mask;
}

// A lamp seen in the glossy page: white in its middle, fading out towards its edge.
void Camera::addGlare(const View& view, const cv::Mat& onPage, cv::Mat& picture) const {
    const cv::Point2f middle = where(view, view.glareAt);
    // The glare setting is a share of the page's width as seen at mid height: 0.25 of a page 400
    // pixels across gives a radius of 100.
    const double radius = view.glare * cv::norm(where(view, {1, 0.5}) - where(view, {0, 0.5}));
    cv::Mat f;
    picture.convertTo(f, CV_32F);
    const cv::Rect box = cv::Rect(cvFloor(middle.x - radius), cvFloor(middle.y - radius), cvCeil(2 * radius) + 1, cvCeil(2 * radius) + 1) &
                         cv::Rect(cv::Point(0, 0), picture.size());
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x) {
            // The desk does not shine, so the light is cut off at the page's outline.
            if (!onPage.at<std::uint8_t>(y, x)) continue;
            const double d = std::hypot(x - middle.x, y - middle.y) / radius;
            if (d >= 1) continue;
            // Full white up to half the radius, then a cosine slope down to nothing. At d = 0.75 g
            // is 0.5, which lifts a grey of 100 to 177.5.
            const double g = d < 0.5 ? 1.0 : 0.5 + 0.5 * std::cos((d - 0.5) / 0.5 * CV_PI);
            float& v = f.at<float>(y, x);
            v += static_cast<float>((255 - v) * g);
        }
    f.convertTo(picture, CV_8U);
}

// A child's hand over the page's bottom-right corner, reaching for its middle, sized so that it
// covers `hand` of the page in view. Returns the share it covers.
double Camera::addHand(const View& view, const std::array<cv::Point2f, 4>& corners, const cv::Mat& onPage, cv::Mat& picture) const {
    const cv::Point2f corner = corners[2], middle = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    // Unit axes of the hand: `along` points from the corner to the page's middle, `across` at
    // right angles to it. The two points must differ, or the division has no meaning.
    const cv::Point2f along = (middle - corner) * (1.f / static_cast<float>(cv::norm(middle - corner))), across(-along.y, along.x);
    const double diagonal = cv::norm(corners[2] - corners[0]);
    const auto draw = [&](double size) {
        cv::Mat mask(picture.size(), CV_8U, cv::Scalar(0));
        // The hand's parts are measured in l, so one number scales the whole shape and the search
        // below can work on it.
        const float l = static_cast<float>(size * diagonal);
        const cv::Point2f palm = corner + along * (0.1f * l);
        const float angle = static_cast<float>(std::atan2(along.y, along.x) * 180 / CV_PI);
        cv::ellipse(mask, cv::RotatedRect(palm, cv::Size2f(0.62f * l, 0.52f * l), angle), cv::Scalar(255), cv::FILLED);
        for (int finger = 0; finger < 4; ++finger) {
            // The fingers sit at -0.18, -0.06, 0.06 and 0.18 of l from the palm's axis, the outer
            // two shorter.
            const float side = (static_cast<float>(finger) - 1.5f) * 0.12f * l, reach = (finger == 0 || finger == 3 ? 0.42f : 0.5f) * l;
            const cv::Point2f from = palm + across * side, to = from + along * reach + across * (side * 0.3f);
            cv::line(mask, from, to, cv::Scalar(255), std::max(1, cvRound(0.1 * l)), cv::LINE_AA);
        }
        const cv::Point2f thumb = palm + across * (0.26f * l);
        cv::line(mask, thumb, thumb + along * (0.28f * l) + across * (0.14f * l), cv::Scalar(255), std::max(1, cvRound(0.11 * l)), cv::LINE_AA);
        return mask;
    };
    // Counts page pixels inside the picture, so the share refers to the visible part. At least 1,
    // to avoid dividing by zero when the page is out of view.
    const double page = std::max(1, cv::countNonZero(onPage));
    const auto share = [&](const cv::Mat& mask) {
        cv::Mat both;
        cv::bitwise_and(mask, onPage, both);
        return cv::countNonZero(both) / page;
    };
    // Halves the range of sizes, in page diagonals, 18 times, down to about 0.00001. hi is the
    // smallest size tried that reached the wanted share, or 3 if none did, so the hand is drawn
    // from it.
    double lo = 0, hi = 3;
    for (int i = 0; i < 18; ++i) ((share(draw((lo + hi) / 2)) < view.hand) ? lo : hi) = (lo + hi) / 2;
    const cv::Mat mask = draw(hi);
    // Skin in grey, lit from above: a little lighter towards the fingertips, a soft edge.
    cv::Mat skin(picture.size(), CV_8U);
    for (int y = 0; y < skin.rows; ++y) {
        auto* row = skin.ptr<std::uint8_t>(y);
        // The grey is 150 at the page's corner and gains 20 for each diagonal along the hand.
        for (int x = 0; x < skin.cols; ++x)
            row[x] = cv::saturate_cast<std::uint8_t>(150 + 20 * ((cv::Point2f(static_cast<float>(x), static_cast<float>(y)) - corner).dot(along) / diagonal));
    }
    cv::Mat soft;
    cv::GaussianBlur(mask, soft, cv::Size(0, 0), 1.5);
    for (int y = 0; y < picture.rows; ++y) {
        auto* out = picture.ptr<std::uint8_t>(y);
        const auto* a = soft.ptr<std::uint8_t>(y);
        const auto* s = skin.ptr<std::uint8_t>(y);
        // Mixes by the softened mask, with 127 added to round to nearest. Grey 100 under skin 160
        // at mask 128 gives 130; mask 0 keeps the picture and 255 takes the skin.
        for (int x = 0; x < picture.cols; ++x) out[x] = static_cast<std::uint8_t>((out[x] * (255 - a[x]) + s[x] * a[x] + 127) / 255);
    }
    // Measured on the sharp mask, as in the search, so the soft edge does not count.
    return share(mask);
}

namespace {

// What JPEG loses of a grey picture: its 8x8 blocks' cosine transforms quantised with the
// standard luminance table at `quality` (the rest of JPEG is lossless).
cv::Mat jpegLoss(const cv::Mat& gray, int quality) {
    static constexpr int kTable[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                                       14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                                       18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                                       49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
    // Quality 50 gives scale 100, the table unchanged; 75 gives 50, which turns the first step
    // from 16 into 8; 100 gives 0, and the clamp below holds the steps at 1.
    const int q = std::clamp(quality, 1, 100), scale = q < 50 ? 5000 / q : 200 - 2 * q;
    double steps[64];
    for (int i = 0; i < 64; ++i) steps[i] = std::clamp((kTable[i] * scale + 50) / 100, 1, 255);
    cv::Mat padded;
    // Fills up to whole blocks by repeating the edge: 50 rows get 6 more. The outer % 8 makes the
    // padding 0 when the size already fits.
    cv::copyMakeBorder(gray, padded, 0, (8 - gray.rows % 8) % 8, 0, (8 - gray.cols % 8) % 8, cv::BORDER_REPLICATE);
    cv::Mat out(padded.size(), CV_8U);
    cv::Mat block(8, 8, CV_64F);
    for (int y = 0; y < padded.rows; y += 8)
        for (int x = 0; x < padded.cols; x += 8) {
            // Centres the grey levels on zero before the transform; the 128 is added again on the
            // way back.
            for (int i = 0; i < 64; ++i) block.at<double>(i / 8, i % 8) = padded.at<std::uint8_t>(y + i / 8, x + i % 8) - 128.0;
            cv::Mat coefficients = plain::cosineTransform(block);
            for (int i = 0; i < 64; ++i) {
                double& c = coefficients.at<double>(i / 8, i % 8);
                // This is where detail is lost: with a step of 10, 37 becomes 40 and 4 becomes 0.
                c = std::round(c / steps[i]) * steps[i];
            }
            const cv::Mat back = plain::inverseCosineTransform(coefficients);
            for (int i = 0; i < 64; ++i) out.at<std::uint8_t>(y + i / 8, x + i % 8) = plain::grey(back.at<double>(i / 8, i % 8) + 128);
        }
    return out(cv::Rect(0, 0, gray.cols, gray.rows)).clone();
}

} // namespace

// The order follows a real camera: blur happens in front of the sensor, noise on it, compression
// last. Blurring after the noise would smooth the noise away.
cv::Mat Camera::finish(cv::Mat picture, const View& view, std::uint64_t seed) const {
    if (view.defocus > 0) cv::GaussianBlur(picture, picture, cv::Size(0, 0), view.defocus);
    // A streak shorter than two pixels is left out, as it would not spread a pixel.
    if (view.blur >= 2) {
        const int n = static_cast<int>(std::round(view.blur));
        if (view.blurAngle == 0) {
            picture = plain::correlate(picture, cv::Mat(1, n, CV_64F, cv::Scalar(1.0 / n)));
        } else {
            // An odd side gives the kernel a middle cell: 4 becomes 5, and 5 stays 5.
            const int side = n | 1;
            cv::Mat kernel(side, side, CV_64F, cv::Scalar(0));
            const double a = view.blurAngle * CV_PI / 180, half = (n - 1) / 2.0;
            const cv::Point2d c(side / 2.0 - 0.5, side / 2.0 - 0.5), d(std::cos(a) * half, std::sin(a) * half);
            // Drops 4 * n points along the streak into their nearest cells; dividing by 4 * n then
            // makes the weights sum to 1, which keeps the brightness. For n = 5 at 90 degrees, 20
            // points run down column 2 from row 0 to row 4.
            for (int i = 0; i < 4 * n; ++i) {
                const cv::Point2d p = c - d + (2.0 * i / (4 * n - 1)) * d;
                kernel.at<double>(std::clamp(cvRound(p.y), 0, side - 1), std::clamp(cvRound(p.x), 0, side - 1)) += 1;
            }
            picture = plain::correlate(picture, kernel / (4 * n));
        }
    }
    // Light and noise are applied in float, so values below 0 or above 255 survive until the one
    // rounding and clamping conversion to bytes.
    cv::Mat f;
    picture.convertTo(f, CV_32F, view.light);
    cv::Mat noise(f.size(), CV_32F);
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0, view.noise);
    f += noise;
    cv::Mat out;
    f.convertTo(out, CV_8U);
    return view.jpeg > 0 ? jpegLoss(out, view.jpeg) : out;
}

cv::Mat loadPage(const std::string& name) {
    const auto decoded = engine::Png::decodeFile(std::string(MEADOW_SOURCE_DIR) + "/content/Resources/Imagens/Livro/" + name + ".png");
    if (!decoded) throw std::runtime_error("no page picture " + name);
    const engine::Image& image = *decoded.image;
    // This header borrows the decoded image's bytes without copying, so `decoded` must outlive it.
    // The const_cast is needed because cv::Mat takes a mutable pointer; cvtColor just reads it and
    // gives gray its own memory.
    cv::Mat rgba(image.height(), image.width(), CV_8UC4, const_cast<std::uint8_t*>(image.bytes().data()));
    cv::Mat gray;
    cv::cvtColor(rgba, gray, cv::COLOR_RGBA2GRAY);
    return gray;
}

// Compares corners index by index, so both lists must use the same order. Distances of 1, 3, 2 and
// 0 pixels give 3.
double cornerError(const std::array<cv::Point2f, 4>& a, const std::array<cv::Point2f, 4>& b) {
    double worst = 0;
    for (int i = 0; i < 4; ++i) worst = std::max(worst, static_cast<double>(cv::norm(a[i] - b[i])));
    return worst;
}

} // namespace synthetic
