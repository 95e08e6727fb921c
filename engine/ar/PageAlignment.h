#pragma once
// Aligns a page against its own picture: the page is drawn into the camera's view where the guess
// puts it, the optical flow from that drawing to the camera picture says how far off each of the
// page's alignment spots is, and a homography fitted to the corrected spots is the new guess.
// Anchoring every frame to the page picture (not to the last frame) is what keeps tracking from
// drifting; the flow's subpixel precision is what keeps it still.
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/PageBend.h"
#include "engine/ar/PageDatabase.h"

namespace engine {

struct Alignment {
    bool ok = false;
    cv::Matx33d homography;  // page pixels -> camera pixels
    int spots = 0;           // alignment spots inside the picture
    int inliers = 0;         // spots that agree with the homography
    // The last round's spots (page pixels) and where the flow found them (camera pixels), all of
    // them, those the homography disagrees with too: a bent page's shape is in those.
    std::vector<cv::Point2f> pagePoints, cameraPoints;
};

// `camera` is the gray camera picture. Fails when too little of the page is in view or too few
// spots agree. `levels` above the picture's own size let the flow correct a guess that is further
// off (a detection's), at some cost. A `bend` (camera pixels past the guess) draws the page as
// curled as it was last seen, so the flow has only this frame's change to find on its bent part.
Alignment alignPage(const TrainedPage& page, const cv::Mat& camera, const cv::Matx33d& guess, int rounds = 1, int levels = 2,
                    const PageBend& bend = {});

// How well the page drawn by `homography` matches the camera picture where it lies (normalised
// correlation, -1 to 1). A check that a detection is really this page.
double pageCorrelation(const TrainedPage& page, const cv::Mat& camera, const cv::Matx33d& homography);

// The page's corners in the camera picture, and whether they form a plausible view of a page
// (convex, of some size, not folded).
std::array<cv::Point2f, 4> projectCorners(const TrainedPage& page, const cv::Matx33d& homography);
bool plausibleQuad(const std::array<cv::Point2f, 4>& quad, cv::Size camera);

} // namespace engine
