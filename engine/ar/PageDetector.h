#pragma once
// Finds pages in a camera picture with no prior: ORB features, our matcher against each page, a
// vote over the matches that only this page explains, then for the best voted pages a RANSAC
// homography, the alignment against the page's picture and a correlation check, so a desk, or a
// page that merely shares a banner with another, is not taken for one.
#include <optional>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include "engine/ar/OrbLevels.h"
#include "engine/ar/PageDatabase.h"

namespace engine {

// A page the features vote for, with its matches as point pairs (page pixels, camera pixels), so
// it can be verified later without the features.
struct PageCandidate {
    int page = -1;
    std::vector<cv::Point2f> onPage, inPicture;
};

// One page's matches among a picture's features, and every feature's nearest distance on that
// page, which the vote between pages needs.
struct PageMatches {
    int page = -1;
    std::vector<DescriptorMatch> matches;
    std::vector<int> nearest;
};

struct Detection {
    int page = -1;
    cv::Matx33d homography;
    int matches = 0;
    int inliers = 0;
    double correlation = 0;
};

class PageDetector {
public:
    static constexpr int kFeatures = 500;
    static constexpr int kMinMatches = 12;
    static constexpr int kMinInliers = 12;
    static constexpr double kMinCorrelation = 0.45;
    // A match votes for its page when every other page's nearest is farther by this ratio; of the
    // pages with at least kMinVotes votes, the kVerified best are checked in one search.
    static constexpr float kVoteRatio = 0.8f;
    static constexpr int kMinVotes = 3;
    static constexpr int kVerified = 2;

    using Features = OrbFeatures;
    static constexpr OrbSettings kOrb{.features = kFeatures};
    // A copy of the picture enlarged twice, with more features: a page 60-70 px across gets too few
    // of the plain picture's features, and a steep one's are too foreshortened to match.
    // Its coarse levels would repeat the plain picture's: only the fine ones are taken.
    static constexpr int kEnlargedFeatures = 1000;
    static constexpr int kEnlargedLevels = 4;

    explicit PageDetector(const PageDatabase& pages);

    // Pages with `skip[i]` set are not looked for; `mask` (may be empty) leaves out parts of the
    // picture. Best first; no two detections cover the same place.
    std::vector<Detection> detect(const cv::Mat& gray, const std::vector<bool>& skip, const cv::Mat& mask = {});

    // The same in two steps, so a search can be spread over frames: the features of one picture,
    // then the pages looked for among them, verified against `gray` (that picture or a later one).
    Features features(const cv::Mat& gray, const cv::Mat& mask = {});
    // Those of the enlarged copy, their positions in the picture's own pixels.
    Features enlargedFeatures(const cv::Mat& gray, const cv::Mat& mask = {});
    std::vector<Detection> detect(const Features& features, const cv::Mat& gray, const std::vector<bool>& skip);

    // The second step in parts, for a search spread further: each page matched on its own; the
    // pages worth verifying, voted among the pages matched (page order, at most kVerified, best
    // first); then one of them verified against `gray`. detect() is these with the best of
    // overlapping detections kept.
    PageMatches match(const Features& features, int page) const;
    std::vector<PageCandidate> candidates(const Features& features, const std::vector<PageMatches>& matched) const;
    std::optional<Detection> verify(const PageCandidate& candidate, const cv::Mat& gray) const;

private:
    const PageDatabase& pages_;
    cv::Ptr<cv::ORB> orb_, enlargedOrb_;
};

} // namespace engine
