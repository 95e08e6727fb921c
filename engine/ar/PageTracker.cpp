/*
 * Carries every page's track from one camera picture to the next. process() first follows the
 * tracked pages by optical flow and alignment, then looks for the others: in one go when nothing
 * is tracked, otherwise in small steps kept in spread_ across frames. Both searches hand their
 * finds to take(), which writes them into tracks_. Poses and surfaces come last, so a page found
 * in this picture gets its pose in the same call. The picture is kept for the next flow, so
 * pictures have to arrive in the order they were taken.
 */
#include "engine/ar/PageTracker.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/video/tracking.hpp>

#include "engine/ar/PageAlignment.h"

namespace engine {

// The detector refers to the database without owning it; the shared pointer in pages_ keeps it
// alive. The pointer must not be null.
PageTracker::PageTracker(std::shared_ptr<const PageDatabase> pages)
    : pages_(std::move(pages)), detector_(*pages_), tracks_(pages_->pages().size()) {}

void PageTracker::process(const cv::Mat& gray, const CameraIntrinsics& camera) {
    ++frames_;
    // Homographies are in pixels of the old size and the flow needs two pictures of one size, so
    // nothing carries over. With every page Lost, the full search below runs in this same call.
    if (!previous_.empty() && previous_.size() != gray.size()) {
        previous_.release();
        for (auto& t : tracks_)
            if (t.state == PageState::Tracked) t.state = PageState::Lost;
    }
    bool anyTracked = false;
    searched_ = false;
    for (std::size_t p = 0; p < tracks_.size(); ++p) {
        // Cleared before any search, since take() uses the flag to tell this picture's finds from
        // pages followed into it.
        tracks_[p].detectedNow = false;
        if (tracks_[p].state != PageState::Tracked) continue;
        if (follow(p, gray)) {
            anyTracked = true;
        } else {
            tracks_[p].state = PageState::Lost;
        }
    }
    // A whole search in one frame is accepted only while no page is being followed; otherwise its
    // cost is spread out.
    if (!anyTracked) search(gray);
    else if (spread_.active) continueSpreadSearch(gray);
    else if (frames_ - lastSearch_ >= kSearchEvery) beginSpreadSearch(gray);
    for (std::size_t p = 0; p < tracks_.size(); ++p)
        if (tracks_[p].state == PageState::Tracked) {
            PageTrack& t = tracks_[p];
            t.pose = poseFromHomography(pages_->pages()[p], t.homography, camera);
            if (!t.pose.ok) t.state = PageState::Lost;
            t.surface = surfaceOf(pages_->pages()[p], t.bend, t.homography, t.pose, camera);
        }
    // A deep copy, so the caller may reuse its buffer for the next picture.
    gray.copyTo(previous_);
}

bool PageTracker::follow(std::size_t p, const cv::Mat& gray) {
    const TrainedPage& page = pages_->pages()[p];
    PageTrack& track = tracks_[p];
    cv::Matx33d guess = track.homography;
    // The prediction: where the spots went since the last picture.
    if (!previous_.empty()) {
        // Only the part of the picture around the page, and every fourth spot: the alignment
        // after it is what is precise, the prediction only has to bring it close.
        const auto quad = projectCorners(page, track.homography);
        std::vector<cv::Point2f> poly(quad.begin(), quad.end());
        cv::Rect near = cv::boundingRect(poly);
        near.x -= kPredictionMargin, near.y -= kPredictionMargin;
        near.width += 2 * kPredictionMargin, near.height += 2 * kPredictionMargin;
        // For a page outside the picture this leaves an empty rectangle; inside then has a
        // negative size and contains no spot, so the prediction is skipped.
        near &= cv::Rect(cv::Point(0, 0), gray.size());
        const cv::Point2f origin(static_cast<float>(near.x), static_cast<float>(near.y));
        std::vector<cv::Point2f> before, onPage, after;
        std::vector<cv::Point2f> projected;
        cv::perspectiveTransform(page.alignPoints, projected, track.homography);
        const cv::Rect2f inside(near.x + 4.f, near.y + 4.f, near.width - 8.f, near.height - 8.f);
        // Spots are moved into the cropped picture's coordinates, and origin is added back after
        // the flow. onPage stays in step with before, index by index.
        for (std::size_t i = 0; i < projected.size(); i += kPredictionEvery)
            if (inside.contains(projected[i])) before.push_back(projected[i] - origin), onPage.push_back(page.alignPoints[i]);
        if (before.size() >= 12) {
            std::vector<unsigned char> status;
            std::vector<float> error;
            cv::calcOpticalFlowPyrLK(previous_(near), gray(near), before, after, status, error, cv::Size(21, 21), 3);
            std::vector<cv::Point2f> from, to;
            for (std::size_t i = 0; i < after.size(); ++i)
                if (status[i]) from.push_back(onPage[i]), to.push_back(after[i] + origin);
            if (from.size() >= 12) {
                // The fit goes from page pixels straight to the new picture, not from the old
                // picture to the new, so it can replace the track's homography without being
                // multiplied with it and errors do not pile up.
                const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, 3.0);
                if (!h.empty()) guess = cv::Matx33d(h);
            }
        }
    }
    // A predicted guess is close: one level above the picture is enough. Without the prediction
    // the page may have moved further.
    Alignment aligned = alignPage(page, gray, guess, 1, guess != track.homography ? 1 : 2, track.bend);
    // A wrong prediction must not lose the page, so the last homography gets a try with the wider
    // setting. When the guess was that homography already, a second try would repeat the first.
    if (!aligned.ok && guess != track.homography) aligned = alignPage(page, gray, track.homography, 1, 2, track.bend);
    if (!aligned.ok) return false;
    track.homography = aligned.homography;
    // The bend is fitted against the homography just stored, starting from the previous bend. A
    // failed alignment returns earlier and leaves both as they were.
    track.bend = fitBend(page, track.homography, aligned.pagePoints, aligned.cameraPoints, track.bend);
    return true;
}

void PageTracker::search(const cv::Mat& gray) {
    lastSearch_ = frames_;
    searched_ = true;
    // A full search replaces a spread one still under way, whose features come from an older
    // picture.
    spread_.active = false;
    std::vector<bool> skip(tracks_.size());
    for (std::size_t p = 0; p < tracks_.size(); ++p) skip[p] = tracks_[p].state == PageState::Tracked;
    const cv::Mat mask = outsideTrackedPages(gray.size());
    const bool enlarged = enlargeNext_;
    const std::vector<Detection> found =
        enlarged ? detector_.detect(detector_.enlargedFeatures(gray, mask), gray, skip) : detector_.detect(gray, skip, mask);
    // A plain search without a find makes the next one use the enlarged copy; after an enlarged
    // one the plain picture is next, whatever was found. Each search thus pays for one extraction.
    enlargeNext_ = !enlarged && found.empty();
    take(found);
}

void PageTracker::beginSpreadSearch(const cv::Mat& gray) {
    lastSearch_ = frames_;
    searched_ = true;
    spread_.extraction.start(gray, outsideTrackedPages(gray.size()));
    spread_.featureStep = 0;
    spread_.nextPage = 0;
    // Matches and candidates of an earlier search index other features and must not mix with the
    // new ones.
    spread_.matched.clear();
    spread_.pending.clear();
    spread_.active = true;
    extractFeatures();
}

void PageTracker::extractFeatures() {
    // Once the listed steps are used up, the full level count is asked for. The features are taken
    // over only when extract() returns true.
    const int levels = spread_.featureStep < kLevelsPerStep.size() ? kLevelsPerStep[spread_.featureStep] : PageDetector::kOrb.levels;
    ++spread_.featureStep;
    if (spread_.extraction.extract(levels)) spread_.features = spread_.extraction.take();
}

void PageTracker::continueSpreadSearch(const cv::Mat& gray) {
    searched_ = true;
    if (!spread_.extraction.done()) {
        extractFeatures();
        return;
    }
    if (spread_.nextPage < tracks_.size()) {
        int looked = 0;
        std::size_t p = spread_.nextPage;
        // Tracked pages are passed over without counting towards kPagesPerStep, so they cost no
        // frame of their own.
        for (; p < tracks_.size() && looked < kPagesPerStep; ++p)
            if (tracks_[p].state != PageState::Tracked) spread_.matched.push_back(detector_.match(spread_.features, static_cast<int>(p))), ++looked;
        spread_.nextPage = p;
        // The vote compares pages with each other, so it waits until the last page has been
        // matched.
        if (p == tracks_.size()) spread_.pending = detector_.candidates(spread_.features, spread_.matched);
    } else if (!spread_.pending.empty()) {
        // A verification costs as much as a matching: a frame carries one or the other.
        const PageCandidate candidate = std::move(spread_.pending.front());
        spread_.pending.erase(spread_.pending.begin());
        // Verified against the current picture, not the one the features came from, so an accepted
        // homography fits this frame.
        if (auto found = detector_.verify(candidate, gray)) take({*found});
    }
    // The search stays active until the pages are matched and the candidates used up; while
    // features are still being extracted, the return above leaves it active.
    spread_.active = spread_.nextPage < tracks_.size() || !spread_.pending.empty();
}

cv::Mat PageTracker::outsideTrackedPages(cv::Size size) const {
    cv::Mat mask;
    for (std::size_t p = 0; p < tracks_.size(); ++p) {
        if (tracks_[p].state != PageState::Tracked) continue;
        // Created for the first tracked page only: with none, the empty mask returned means the
        // whole picture is searched.
        if (mask.empty()) mask = cv::Mat(size, CV_8U, cv::Scalar(255));
        const auto quad = projectCorners(pages_->pages()[p], tracks_[p].homography);
        std::vector<cv::Point> poly;
        for (const auto& c : quad) poly.emplace_back(cvRound(c.x), cvRound(c.y));
        cv::fillConvexPoly(mask, poly, cv::Scalar(0));
    }
    return mask;
}

void PageTracker::take(const std::vector<Detection>& found) {
    for (const Detection& d : found) {
        // The features may be a few frames old: a find where a tracked page now lies is not a page.
        const auto q = projectCorners(pages_->pages()[static_cast<std::size_t>(d.page)], d.homography);
        const cv::Point2f middle = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
        bool onTracked = false;
        for (std::size_t p = 0; p < tracks_.size(); ++p) {
            // Pages found in this same picture are left out of the test: detect() has already
            // settled overlaps among its own finds.
            if (tracks_[p].state != PageState::Tracked || tracks_[p].detectedNow) continue;
            const auto tq = projectCorners(pages_->pages()[p], tracks_[p].homography);
            onTracked |= cv::pointPolygonTest(std::vector<cv::Point2f>(tq.begin(), tq.end()), middle, false) >= 0;
        }
        if (onTracked) continue;
        PageTrack& track = tracks_[static_cast<std::size_t>(d.page)];
        track.state = PageState::Tracked;
        track.homography = d.homography;
        // The old bend belonged to an earlier sighting; follow() fits a new one from flat.
        track.bend = {};
        track.detectedNow = true;
    }
}

} // namespace engine
