/*
 * Each picture goes through steps of rising cost: ORB features, matching per page, a vote between
 * pages, then verification of the few that win. The vote needs the results of several pages side
 * by side, so matching comes first for the whole set and candidates() compares them afterwards.
 * Page numbers are positions in the database's pages() throughout, and query numbers are rows of
 * one Features, so matches and features must belong together. The database is held by reference
 * and has to outlive the detector.
 */
#include "engine/ar/PageDetector.h"

#include <algorithm>

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/PageAlignment.h"

namespace engine {
namespace {

// A match votes for its page when no other page has a descriptor nearly as close: the banner and
// word tiles that all pages share match everywhere and say nothing about which page this is.
std::vector<int> countVotes(const std::vector<PageMatches>& matched, int queries) {
    // ORB descriptors have 256 bits, so 257 is farther than any real distance. With one page
    // matched, second stays 257 and a match votes when its distance is below 0.8 * 257 = 205.6.
    std::vector<int> first(static_cast<std::size_t>(queries), 257), second(first), firstPage(first.size(), -1);
    for (std::size_t c = 0; c < matched.size(); ++c)
        for (std::size_t q = 0; q < first.size(); ++q) {
            // Each page's nearest needs an entry for every query, so all of them must come from
            // the same features.
            const int d = matched[c].nearest[q];
            if (d < first[q]) {
                // The old best steps down before it is overwritten. Distances 40, 30, 35 on pages
                // 0, 1, 2 end as first 30, second 35, firstPage 1.
                second[q] = first[q];
                first[q] = d;
                firstPage[q] = static_cast<int>(c);
            } else if (d < second[q]) {
                // A tie with the best lands here too: two pages both at 30 leave first and second
                // at 30, and 30 is not below 24, so neither gets the vote.
                second[q] = d;
            }
        }
    std::vector<int> votes(matched.size());
    for (std::size_t c = 0; c < matched.size(); ++c)
        for (const auto& m : matched[c].matches) {
            const auto q = static_cast<std::size_t>(m.query);
            // The nearest page is measured against the runner-up, every other page against the
            // nearest. A match at 30 votes when the rival is at 40 (limit 32) but not when it is
            // at 35 (limit 28).
            const int rival = firstPage[q] == static_cast<int>(c) ? second[q] : first[q];
            if (m.distance < PageDetector::kVoteRatio * rival) ++votes[c];
        }
    return votes;
}

} // namespace

PageDetector::PageDetector(const PageDatabase& pages)
    : pages_(pages), orb_(OrbLevels(kOrb).whole()) {
    // Starting from kOrb keeps the remaining settings of both extractors equal.
    OrbSettings enlarged = kOrb;
    enlarged.features = kEnlargedFeatures;
    enlarged.levels = kEnlargedLevels;
    enlargedOrb_ = OrbLevels(enlarged).whole();
}

std::vector<Detection> PageDetector::detect(const cv::Mat& gray, const std::vector<bool>& skip, const cv::Mat& mask) {
    return detect(features(gray, mask), gray, skip);
}

PageDetector::Features PageDetector::features(const cv::Mat& gray, const cv::Mat& mask) {
    Features f;
    orb_->detectAndCompute(gray, mask, f.keypoints, f.descriptors);  // an empty mask is none
    return f;
}

PageDetector::Features PageDetector::enlargedFeatures(const cv::Mat& gray, const cv::Mat& mask) {
    cv::Mat big, bigMask;
    cv::resize(gray, big, gray.size() * 2, 0, 0, cv::INTER_LINEAR);
    // Nearest-neighbour keeps the mask's own values; blending would put in-between ones along its
    // borders. Without a mask bigMask stays empty, which again means no mask.
    if (!mask.empty()) cv::resize(mask, bigMask, mask.size() * 2, 0, 0, cv::INTER_NEAREST);
    Features f;
    enlargedOrb_->detectAndCompute(big, bigMask, f.keypoints, f.descriptors);
    // Pixel centres: x in the copy = 2 (x + 0.5) - 0.5.
    for (auto& k : f.keypoints) {
        // A keypoint at x = 101 in the copy goes to 101.5 * 0.5 - 0.5 = 50.25; halving alone would
        // give 50.5, a quarter pixel off.
        k.pt = (k.pt + cv::Point2f(0.5f, 0.5f)) * 0.5f - cv::Point2f(0.5f, 0.5f);
        k.size *= 0.5f;
    }
    return f;
}

PageMatches PageDetector::match(const Features& features, int page) const {
    PageMatches m;
    m.page = page;
    // The nearest distances are collected beside the matches because countVotes() needs them even
    // for features that did not match this page.
    m.matches = pages_.pages()[static_cast<std::size_t>(page)].matcher.match(features.descriptors, 64, 0.8f, &m.nearest);
    return m;
}

std::vector<PageCandidate> PageDetector::candidates(const Features& features, const std::vector<PageMatches>& matched) const {
    std::vector<PageCandidate> out;
    const std::vector<cv::KeyPoint>& keypoints = features.keypoints;
    if (static_cast<int>(keypoints.size()) < kMinMatches) return out;
    const std::vector<int> votes = countVotes(matched, features.descriptors.rows);
    std::vector<std::size_t> order(matched.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The stable sort leaves pages with equal votes in the order they were matched, so the same
    // input gives the same choice.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return votes[a] > votes[b]; });

    // Only the best voted pages are worth a RANSAC and an alignment; others wait for the next search.
    for (std::size_t i = 0; i < order.size() && i < static_cast<std::size_t>(kVerified); ++i) {
        const PageMatches& c = matched[order[i]];
        // Votes only fall from here on, so no later page can qualify. A page with too few matches
        // below is merely skipped, though it still uses up one of the kVerified places.
        if (votes[order[i]] < kMinVotes) break;
        if (static_cast<int>(c.matches.size()) < kMinMatches) continue;
        const TrainedPage& page = pages_.pages()[static_cast<std::size_t>(c.page)];
        PageCandidate& candidate = out.emplace_back();
        candidate.page = c.page;
        for (const auto& m : c.matches) {
            // Both lists grow together: entry i of each is the same match, as findHomography
            // expects.
            candidate.onPage.push_back(page.keypoints[static_cast<std::size_t>(m.train)]);
            candidate.inPicture.push_back(keypoints[static_cast<std::size_t>(m.query)].pt);
        }
    }
    return out;
}

std::optional<Detection> PageDetector::verify(const PageCandidate& c, const cv::Mat& gray) const {
    const TrainedPage& page = pages_.pages()[static_cast<std::size_t>(c.page)];
    std::vector<unsigned char> inliers;
    // The homography maps page pixels to camera pixels, so the 5.0 tolerance is in camera pixels.
    // It only has to be a good enough start for alignPage().
    const cv::Mat h = cv::findHomography(c.onPage, c.inPicture, cv::RANSAC, 5.0, inliers, 2000, 0.995);
    if (h.empty()) return std::nullopt;
    const int count = cv::countNonZero(inliers);
    if (count < kMinInliers) return std::nullopt;
    const cv::Matx33d rough(h);
    if (!plausibleQuad(projectCorners(page, rough), gray.size())) return std::nullopt;
    const Alignment aligned = alignPage(page, gray, rough, 2);
    if (!aligned.ok) return std::nullopt;
    // The correlation is taken with the aligned homography, while the inlier count reported below
    // still belongs to the rough one.
    const double correlation = pageCorrelation(page, gray, aligned.homography);
    if (correlation < kMinCorrelation) return std::nullopt;
    return Detection{c.page, aligned.homography, static_cast<int>(c.onPage.size()), count, correlation};
}

std::vector<Detection> PageDetector::detect(const Features& features, const cv::Mat& gray, const std::vector<bool>& skip) {
    const auto& pages = pages_.pages();
    std::vector<Detection> found;
    if (static_cast<int>(features.keypoints.size()) < kMinMatches) return found;
    std::vector<PageMatches> matched;
    // Pages past the end of skip are looked for, so an empty skip means all of them.
    for (std::size_t p = 0; p < pages.size(); ++p)
        if (p >= skip.size() || !skip[p]) matched.push_back(match(features, static_cast<int>(p)));
    for (const PageCandidate& c : candidates(features, matched))
        if (auto d = verify(c, gray)) found.push_back(*d);
    // Strongest first, which the overlap pass below depends on. A correlation of 0.9 with 20
    // inliers (18) goes before 0.5 with 30 (15).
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
            // Zero means on the outline and counts as inside. Only the weaker page's middle is
            // tested, so neighbours whose edges merely cross both stay.
            if (cv::pointPolygonTest(poly, middle, false) >= 0) overlaps = true;
        }
        if (!overlaps) kept.push_back(d);
    }
    return kept;
}

} // namespace engine
