#pragma once
// Follows the book's pages through a sequence of camera pictures. Each page is Searching (never
// seen), Tracked, or Lost (seen before, not now). A tracked page is carried from frame to frame by
// the optical flow of its spots (the prediction), then aligned against its own picture (the
// anchor). While nothing is tracked every frame is searched; while a page is, the others are
// looked for every kSearchEvery frames, outside the tracked pages, and that search is spread over
// frames so no frame carries much of it: the features of one picture first, a few levels of its
// pyramid a frame (kLevelsPerStep), then kPagesPerStep pages a frame are matched against them,
// and once all are, the pages the vote between them picks are verified, one a frame: the same
// pages a detection on those features would verify. While nothing is found, every other search
// looks in the detector's enlarged copy of the picture, for a page far away or steep.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/CameraIntrinsics.h"
#include "engine/ar/PageBend.h"
#include "engine/ar/PageDatabase.h"
#include "engine/ar/PageDetector.h"
#include "engine/ar/PagePose.h"
#include "engine/ar/PageState.h"

namespace engine {

struct PageTrack {
    PageState state = PageState::Searching;
    cv::Matx33d homography;  // page pixels -> camera pixels, while tracked
    PagePose pose;
    PageBend bend;         // a curled page's departure from the homography; none while flat
    PageSurface surface;   // the same as offsets from the pose's plane
    bool detectedNow = false;  // found by the detector in this frame, not carried
};

class PageTracker {
public:
    static constexpr int kSearchEvery = 10;
    // Few steps of 2-3 ms each, so that most frames of a cycle carry none: the first levels of the
    // features' pyramid are the large ones, and each step costs about as much as the matching of
    // kPagesPerStep pages.
    static constexpr int kPagesPerStep = 5;
    static constexpr std::array<int, 2> kLevelsPerStep{3, 5};  // pyramid levels extracted per frame
    static constexpr int kPredictionMargin = 64;  // camera pixels around the page the flow looks at
    static constexpr std::size_t kPredictionEvery = 4;  // of the page's alignment spots, the flow follows one in this many

    explicit PageTracker(std::shared_ptr<const PageDatabase> pages);

    // One camera picture, gray. Pictures of another size than the last start afresh.
    void process(const cv::Mat& gray, const CameraIntrinsics& camera);
    const std::vector<PageTrack>& tracks() const { return tracks_; }
    const PageDatabase& pages() const { return *pages_; }
    std::uint64_t frames() const { return frames_; }
    // Whether the last frame was searched for pages (not only tracked).
    bool searched() const { return searched_; }

private:
    bool follow(std::size_t page, const cv::Mat& gray);
    void search(const cv::Mat& gray);
    void beginSpreadSearch(const cv::Mat& gray);
    void continueSpreadSearch(const cv::Mat& gray);
    void extractFeatures();
    cv::Mat outsideTrackedPages(cv::Size size) const;
    void take(const std::vector<Detection>& found);

    struct SpreadSearch {
        OrbLevels extraction{PageDetector::kOrb};
        std::size_t featureStep = 0;
        PageDetector::Features features;
        std::size_t nextPage = 0;
        std::vector<PageMatches> matched;
        std::vector<PageCandidate> pending;  // voted for, to be verified
        bool active = false;
    };

    std::shared_ptr<const PageDatabase> pages_;
    PageDetector detector_;
    std::vector<PageTrack> tracks_;
    cv::Mat previous_;
    std::uint64_t frames_ = 0;
    std::uint64_t lastSearch_ = 0;
    bool searched_ = false;
    bool enlargeNext_ = false;  // the last search, of the plain picture, found nothing
    SpreadSearch spread_;
};

} // namespace engine
