#include "engine/ar/PageDetector.h"

#include <algorithm>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/PageAlignment.h"

namespace engine {

PageDetector::PageDetector(const PageDatabase& pages)
    : pages_(pages), orb_(cv::ORB::create(kFeatures, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12)) {}

std::vector<Detection> PageDetector::detect(const cv::Mat& gray, const std::vector<bool>& skip, const cv::Mat& mask) {
    std::vector<Detection> found;
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    orb_->detectAndCompute(gray, mask, keypoints, descriptors);  // an empty mask is none
    if (static_cast<int>(keypoints.size()) < kMinMatches) return found;

    const auto& pages = pages_.pages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p < skip.size() && skip[p]) continue;
        const TrainedPage& page = pages[p];
        const auto matches = page.matcher.match(descriptors);
        if (static_cast<int>(matches.size()) < kMinMatches) continue;
        std::vector<cv::Point2f> from, to;
        for (const auto& m : matches) {
            from.push_back(page.keypoints[static_cast<std::size_t>(m.train)]);
            to.push_back(keypoints[static_cast<std::size_t>(m.query)].pt);
        }
        std::vector<unsigned char> inliers;
        const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, 5.0, inliers, 2000, 0.995);
        if (h.empty()) continue;
        const int count = cv::countNonZero(inliers);
        if (count < kMinInliers) continue;
        const cv::Matx33d rough(h);
        if (!plausibleQuad(projectCorners(page, rough), gray.size())) continue;
        const Alignment aligned = alignPage(page, gray, rough, 2);
        if (!aligned.ok) continue;
        const double correlation = pageCorrelation(page, gray, aligned.homography);
        if (correlation < kMinCorrelation) continue;
        found.push_back({static_cast<int>(p), aligned.homography, static_cast<int>(matches.size()), count, correlation});
    }
    std::sort(found.begin(), found.end(), [](const Detection& a, const Detection& b) {
        return a.correlation * a.inliers > b.correlation * b.inliers;
    });
    // Two pages cannot lie in one place: of overlapping detections the best stays.
    std::vector<Detection> kept;
    for (const auto& d : found) {
        const auto q = projectCorners(pages[static_cast<std::size_t>(d.page)], d.homography);
        const cv::Point2f middle = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        bool overlaps = false;
        for (const auto& k : kept) {
            const auto kq = projectCorners(pages[static_cast<std::size_t>(k.page)], k.homography);
            std::vector<cv::Point2f> poly(kq.begin(), kq.end());
            if (cv::pointPolygonTest(poly, middle, false) >= 0) overlaps = true;
        }
        if (!overlaps) kept.push_back(d);
    }
    return kept;
}

} // namespace engine
