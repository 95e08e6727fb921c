#include "engine/ar/PageDetector.h"

#include <algorithm>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/PageAlignment.h"

namespace engine {
namespace {

struct Candidate {
    int page = -1;
    std::vector<DescriptorMatch> matches;
    int votes = 0;
};

// A match votes for its page when no other page has a descriptor nearly as close: the banner and
// word tiles that all pages share match everywhere and say nothing about which page this is.
void countVotes(std::vector<Candidate>& candidates, const std::vector<std::vector<int>>& nearest, int queries) {
    std::vector<int> first(static_cast<std::size_t>(queries), 257), second(first), firstPage(first.size(), -1);
    for (std::size_t c = 0; c < nearest.size(); ++c)
        for (std::size_t q = 0; q < first.size(); ++q) {
            const int d = nearest[c][q];
            if (d < first[q]) {
                second[q] = first[q];
                first[q] = d;
                firstPage[q] = static_cast<int>(c);
            } else if (d < second[q]) {
                second[q] = d;
            }
        }
    for (std::size_t c = 0; c < candidates.size(); ++c)
        for (const auto& m : candidates[c].matches) {
            const auto q = static_cast<std::size_t>(m.query);
            const int rival = firstPage[q] == static_cast<int>(c) ? second[q] : first[q];
            if (m.distance < PageDetector::kVoteRatio * rival) ++candidates[c].votes;
        }
}

} // namespace

PageDetector::PageDetector(const PageDatabase& pages)
    : pages_(pages), orb_(OrbLevels(kOrb).whole()) {}

std::vector<Detection> PageDetector::detect(const cv::Mat& gray, const std::vector<bool>& skip, const cv::Mat& mask) {
    return detect(features(gray, mask), gray, skip);
}

PageDetector::Features PageDetector::features(const cv::Mat& gray, const cv::Mat& mask) {
    Features f;
    orb_->detectAndCompute(gray, mask, f.keypoints, f.descriptors);  // an empty mask is none
    return f;
}

std::vector<Detection> PageDetector::detect(const Features& features, const cv::Mat& gray, const std::vector<bool>& skip) {
    std::vector<Detection> found;
    const std::vector<cv::KeyPoint>& keypoints = features.keypoints;
    const cv::Mat& descriptors = features.descriptors;
    if (static_cast<int>(keypoints.size()) < kMinMatches) return found;

    const auto& pages = pages_.pages();
    std::vector<Candidate> candidates;
    std::vector<std::vector<int>> nearest;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (p < skip.size() && skip[p]) continue;
        Candidate& c = candidates.emplace_back();
        c.page = static_cast<int>(p);
        c.matches = pages[p].matcher.match(descriptors, 64, 0.8f, &nearest.emplace_back());
    }
    countVotes(candidates, nearest, descriptors.rows);
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.votes > b.votes; });

    // Only the best voted pages are worth a RANSAC and an alignment; others wait for the next search.
    for (std::size_t i = 0; i < candidates.size() && i < static_cast<std::size_t>(kVerified); ++i) {
        const Candidate& c = candidates[i];
        if (c.votes < kMinVotes) break;
        if (static_cast<int>(c.matches.size()) < kMinMatches) continue;
        const TrainedPage& page = pages[static_cast<std::size_t>(c.page)];
        std::vector<cv::Point2f> from, to;
        for (const auto& m : c.matches) {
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
        found.push_back({c.page, aligned.homography, static_cast<int>(c.matches.size()), count, correlation});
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
