#include "engine/ar/PageAlignment.h"

#include <cmath>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

namespace engine {
namespace {

constexpr int kMargin = 24;        // camera pixels around the page's box that the flow may need
constexpr int kMinSpots = 24;
constexpr double kMinInlierShare = 0.25;
// Pixels, the square root of the page's area in the picture: below the first a page is aligned in
// a copy enlarged to about the second.
constexpr double kSmallPage = 120, kEnlargedPage = 200;
constexpr int kMapStep = 8;  // pixels between the looked-up points of a bent page's drawing

cv::Rect pageBox(const std::array<cv::Point2f, 4>& quad, cv::Size camera, int margin) {
    std::vector<cv::Point2f> pts(quad.begin(), quad.end());
    cv::Rect box = cv::boundingRect(pts);
    box.x -= margin, box.y -= margin, box.width += 2 * margin, box.height += 2 * margin;
    return box & cv::Rect(cv::Point(0, 0), camera);
}

// The page drawn into `box` of the camera picture as `homography` puts it. A page seen small is
// drawn from a smaller copy of its image: a bilinear warp that shrinks a lot aliases, and the
// camera's picture of the same page does not.
cv::Mat drawPage(const TrainedPage& page, const cv::Matx33d& homography, const cv::Rect& box, const PageBend& bend = {}) {
    const auto quad = projectCorners(page, homography);
    std::vector<cv::Point2f> poly(quad.begin(), quad.end());
    const double seen = std::sqrt(std::abs(cv::contourArea(poly)) / (static_cast<double>(page.image.cols) * page.image.rows));
    const cv::Mat* source = &page.image;
    for (const cv::Mat& half : page.halves)
        if (1.5 * seen <= static_cast<double>(half.cols) / page.image.cols) source = &half;
    // Pixel centres of the smaller copy in page pixels (INTER_AREA keeps the centres of its blocks).
    const double sx = static_cast<double>(page.image.cols) / source->cols, sy = static_cast<double>(page.image.rows) / source->rows;
    const cv::Matx33d fromSource(sx, 0, (sx - 1) / 2, 0, sy, (sy - 1) / 2, 0, 0, 1);
    const cv::Matx33d shift(1, 0, -box.x, 0, 1, -box.y, 0, 0, 1);
    cv::Mat drawn;
    if (!bend.bent()) {
        cv::warpPerspective(*source, drawn, shift * homography * fromSource, box.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                            cv::Scalar(0));
        return drawn;
    }
    // Bent: each drawn pixel q looks up the page point p with H p + bend(p) = q, found by a few
    // fixed-point steps from H⁻¹ q (the bend changes slowly over the page). The look-up is smooth,
    // so it is made at the middles of blocks of kMapStep pixels and enlarged bilinearly to every
    // pixel; only the box's outer few pixels, margin round the page, are held at the last middle.
    const cv::Matx33d back = homography.inv(), toSource = fromSource.inv();
    const cv::Size coarse((box.width + kMapStep - 1) / kMapStep, (box.height + kMapStep - 1) / kMapStep);
    cv::Mat coarseX(coarse, CV_32F), coarseY(coarse, CV_32F);
    for (int j = 0; j < coarse.height; ++j) {
        auto* mx = coarseX.ptr<float>(j);
        auto* my = coarseY.ptr<float>(j);
        for (int i = 0; i < coarse.width; ++i) {
            const cv::Point2d q(box.x + i * kMapStep + (kMapStep - 1) / 2.0, box.y + j * kMapStep + (kMapStep - 1) / 2.0);
            cv::Point2d d(0, 0), p;
            for (int step = 0; step < 3; ++step) {
                const cv::Vec3d h = back * cv::Vec3d(q.x - d.x, q.y - d.y, 1);
                p = {h[0] / h[2], h[1] / h[2]};
                const cv::Point2f s = bend.at(page, cv::Point2f(static_cast<float>(p.x), static_cast<float>(p.y)));
                d = {s.x, s.y};
            }
            mx[i] = static_cast<float>(toSource(0, 0) * p.x + toSource(0, 2));
            my[i] = static_cast<float>(toSource(1, 1) * p.y + toSource(1, 2));
        }
    }
    cv::Mat mapX, mapY;
    cv::resize(coarseX, mapX, coarse * kMapStep, 0, 0, cv::INTER_LINEAR);
    cv::resize(coarseY, mapY, coarse * kMapStep, 0, 0, cv::INTER_LINEAR);
    mapX = mapX(cv::Rect(cv::Point(0, 0), box.size()));
    mapY = mapY(cv::Rect(cv::Point(0, 0), box.size()));
    cv::remap(*source, drawn, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(0));
    return drawn;
}

cv::Mat quadMask(const std::array<cv::Point2f, 4>& quad, const cv::Rect& box) {
    cv::Mat mask(box.size(), CV_8U, cv::Scalar(0));
    std::vector<cv::Point> poly;
    for (const auto& p : quad) poly.emplace_back(cvRound(p.x - box.x), cvRound(p.y - box.y));
    cv::fillConvexPoly(mask, poly, cv::Scalar(255));
    return mask;
}

// The drawn page with the brightness and contrast the camera sees it in, which the flow needs
// (it follows grey levels, and a dim room or a bright lamp changes them all).
cv::Mat drawPageAsSeen(const TrainedPage& page, const cv::Matx33d& homography, const cv::Rect& box,
                       const std::array<cv::Point2f, 4>& quad, const cv::Mat& camera, const PageBend& bend) {
    cv::Mat drawn = drawPage(page, homography, box, bend);
    const cv::Mat mask = quadMask(quad, box);
    if (cv::countNonZero(mask) < 100) return drawn;
    cv::Scalar md, sd, mc, sc;
    cv::meanStdDev(drawn, md, sd, mask);
    cv::meanStdDev(camera(box), mc, sc, mask);
    if (sd[0] < 1) return drawn;
    const double gain = sc[0] / sd[0];
    cv::Mat seen;
    drawn.convertTo(seen, CV_8U, gain, mc[0] - gain * md[0]);
    return seen;
}

} // namespace

std::array<cv::Point2f, 4> projectCorners(const TrainedPage& page, const cv::Matx33d& homography) {
    const auto c = page.corners();
    std::vector<cv::Point2f> in(c.begin(), c.end()), out;
    cv::perspectiveTransform(in, out, homography);
    return {out[0], out[1], out[2], out[3]};
}

bool plausibleQuad(const std::array<cv::Point2f, 4>& q, cv::Size camera) {
    for (const auto& p : q)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > 20 * camera.width || std::abs(p.y) > 20 * camera.height)
            return false;
    // Convex with a consistent turn, and not a sliver.
    int sign = 0;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f a = q[(i + 1) % 4] - q[i], b = q[(i + 2) % 4] - q[(i + 1) % 4];
        const float cross = a.x * b.y - a.y * b.x;
        const int s = cross > 0 ? 1 : (cross < 0 ? -1 : 0);
        if (s == 0 || (sign != 0 && s != sign)) return false;
        sign = s;
    }
    std::vector<cv::Point2f> pts(q.begin(), q.end());
    const double area = std::abs(cv::contourArea(pts));
    if (area < 40.0 * 40.0) return false;
    // Opposite sides of a page seen at up to about 75° stay within a factor of a few.
    for (int i = 0; i < 2; ++i) {
        const double a = cv::norm(q[i + 1] - q[i]), b = cv::norm(q[(i + 3) % 4] - q[(i + 2) % 4]);
        if (std::max(a, b) > 6 * std::min(a, b)) return false;
    }
    return true;
}

namespace {

Alignment alignAtSize(const TrainedPage& page, const cv::Mat& camera, const cv::Matx33d& guess, int rounds, int levels,
                      const PageBend& bend) {
    Alignment result;
    result.homography = guess;
    for (int round = 0; round < rounds; ++round) {
        const auto quad = projectCorners(page, result.homography);
        if (!plausibleQuad(quad, camera.size())) return Alignment{};
        const cv::Rect box = pageBox(quad, camera.size(), round == 0 && levels > 1 ? 2 * kMargin : kMargin);
        if (box.width < 32 || box.height < 32) return Alignment{};
        const cv::Mat drawn = drawPageAsSeen(page, result.homography, box, quad, camera, bend);

        std::vector<cv::Point2f> projected, spots, onPage;
        cv::perspectiveTransform(page.alignPoints, projected, result.homography);
        if (bend.bent())
            for (std::size_t i = 0; i < projected.size(); ++i) projected[i] += bend.at(page, page.alignPoints[i]);
        const cv::Rect2f inner(static_cast<float>(box.x + 10), static_cast<float>(box.y + 10),
                               static_cast<float>(box.width - 20), static_cast<float>(box.height - 20));
        const cv::Rect2f frame(8.f, 8.f, camera.cols - 16.f, camera.rows - 16.f);
        for (std::size_t i = 0; i < projected.size(); ++i)
            if (inner.contains(projected[i]) && frame.contains(projected[i])) {
                spots.push_back(projected[i] - cv::Point2f(static_cast<float>(box.x), static_cast<float>(box.y)));
                onPage.push_back(page.alignPoints[i]);
            }
        result.spots = static_cast<int>(spots.size());
        if (result.spots < kMinSpots) return Alignment{};

        std::vector<cv::Point2f> found;
        std::vector<unsigned char> status;
        std::vector<float> error;
        // After the first round the guess is close: one level is enough, and steadier.
        cv::calcOpticalFlowPyrLK(drawn, camera(box), spots, found, status, error, cv::Size(21, 21), round == 0 ? levels : std::min(levels, 1),
                                 cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 20, 0.01));
        std::vector<cv::Point2f> from, to;
        for (std::size_t i = 0; i < found.size(); ++i)
            if (status[i]) {
                from.push_back(onPage[i]);
                to.push_back(found[i] + cv::Point2f(static_cast<float>(box.x), static_cast<float>(box.y)));
            }
        if (static_cast<int>(from.size()) < kMinSpots) return Alignment{};
        std::vector<unsigned char> inliers;
        const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, round + 1 < rounds ? 3.0 : 1.5, inliers, 500, 0.995);
        if (h.empty()) return Alignment{};
        result.inliers = cv::countNonZero(inliers);
        if (result.inliers < kMinSpots || result.inliers < kMinInlierShare * result.spots) return Alignment{};
        // A final least-squares fit on the agreeing spots only, for the last bit of precision.
        std::vector<cv::Point2f> inFrom, inTo;
        for (std::size_t i = 0; i < inliers.size(); ++i)
            if (inliers[i]) inFrom.push_back(from[i]), inTo.push_back(to[i]);
        const cv::Mat refined = cv::findHomography(inFrom, inTo, 0);
        result.homography = cv::Matx33d(refined.empty() ? h : refined);
        result.pagePoints = std::move(from);
        result.cameraPoints = std::move(to);
    }
    result.ok = plausibleQuad(projectCorners(page, result.homography), camera.size());
    return result;
}

} // namespace

// A page seen small is aligned in an enlarged copy of the picture around it: the flow's window and
// the spacing of the spots are made for a page some hundred pixels across, and a page of sixty has
// its spots two pixels apart under windows a third of its width.
Alignment alignPage(const TrainedPage& page, const cv::Mat& camera, const cv::Matx33d& guess, int rounds, int levels,
                    const PageBend& bend) {
    const auto quad = projectCorners(page, guess);
    if (!plausibleQuad(quad, camera.size())) return Alignment{};
    std::vector<cv::Point2f> poly(quad.begin(), quad.end());
    const double seen = std::sqrt(std::abs(cv::contourArea(poly)));
    if (seen >= kSmallPage) return alignAtSize(page, camera, guess, rounds, levels, bend);
    const int factor = std::min(3, static_cast<int>(std::ceil(kEnlargedPage / seen)));
    const cv::Rect box = pageBox(quad, camera.size(), 2 * kMargin);
    cv::Mat enlarged;
    cv::resize(camera(box), enlarged, box.size() * factor, 0, 0, cv::INTER_CUBIC);
    // Pixel centres: x in the copy = factor * (x - box.x + 0.5) - 0.5.
    const double f = factor, o = (f - 1) / 2;
    const cv::Matx33d into(f, 0, o - f * box.x, 0, f, o - f * box.y, 0, 0, 1);
    Alignment a = alignAtSize(page, enlarged, into * guess, rounds, levels, bend.scaled(static_cast<float>(f)));
    if (!a.ok) return a;
    a.homography = into.inv() * a.homography;
    for (auto& p : a.cameraPoints) p = cv::Point2f(static_cast<float>((p.x - o) / f + box.x), static_cast<float>((p.y - o) / f + box.y));
    a.ok = plausibleQuad(projectCorners(page, a.homography), camera.size());
    return a;
}

double pageCorrelation(const TrainedPage& page, const cv::Mat& camera, const cv::Matx33d& homography) {
    const auto quad = projectCorners(page, homography);
    const cv::Rect box = pageBox(quad, camera.size(), 0);
    if (box.width < 16 || box.height < 16) return -1;
    const cv::Mat drawn = drawPage(page, homography, box);
    cv::Mat mask = quadMask(quad, box);
    cv::erode(mask, mask, cv::Mat(), cv::Point(-1, -1), 3);
    if (cv::countNonZero(mask) < 400) return -1;
    cv::Mat a, b;
    camera(box).convertTo(a, CV_32F);
    drawn.convertTo(b, CV_32F);
    cv::Scalar ma, sa, mb, sb;
    cv::meanStdDev(a, ma, sa, mask);
    cv::meanStdDev(b, mb, sb, mask);
    if (sa[0] < 1 || sb[0] < 1) return 0;
    const double ab = cv::mean(a.mul(b), mask)[0];
    return (ab - ma[0] * mb[0]) / (sa[0] * sb[0]);
}

} // namespace engine
