#pragma once
// A curled page is not a plane: past the homography that poses the whole page, the alignment's
// spots on the bent part are found a few pixels from where the plane puts them. A smooth grid of
// shifts (kColumns x kRows vertices over the page, bilinear between them) is fitted to those
// residuals; a page whose grid stays within a pixel or so is flat and keeps its plane alone, so
// that a flat page's content is never moved by the noise of the flow.
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/CameraIntrinsics.h"
#include "engine/ar/PageDatabase.h"
#include "engine/ar/PagePose.h"
#include "engine/ar/PageSurface.h"

namespace engine {

struct PageBend {
    static constexpr int kColumns = 7, kRows = 5;
    static constexpr double kBentFrom = 1.5;    // camera pixels, the largest shift that tells a bent page
    static constexpr double kFlatBelow = 1.0;   // and that tells it flat again, once it was bent

    // Camera pixels per vertex, row by row from the top-left; empty while the page is flat.
    std::vector<cv::Point2f> shifts;

    bool bent() const { return !shifts.empty(); }
    // The shift at a point of the page (page pixels), bilinear between the vertices.
    cv::Point2f at(const TrainedPage& page, cv::Point2f onPage) const;
    PageBend scaled(float factor) const;
};

// From the alignment's spots (page pixels) and where the flow found them (camera pixels).
// `before` is the last frame's bend, for the hysteresis between flat and bent.
PageBend fitBend(const TrainedPage& page, const cv::Matx33d& homography, const std::vector<cv::Point2f>& pagePoints,
                 const std::vector<cv::Point2f>& cameraPoints, const PageBend& before);

// The bend as offsets of the page's points from the pose's plane, in metres in the page's frame:
// each vertex's point is moved, at the depth the plane gives it, to where the homography and the
// bend see it.
PageSurface surfaceOf(const TrainedPage& page, const PageBend& bend, const cv::Matx33d& homography, const PagePose& pose,
                      const CameraIntrinsics& camera);

} // namespace engine
