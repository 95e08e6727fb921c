#pragma once
// Where a page is in front of the camera, from the homography that puts its picture into the
// camera picture. OpenCV's frame: x right, y down, z forward; the page's own frame has its origin
// in the page's middle, x to the right, y down the page, z into it, in metres.
#include <opencv2/core.hpp>

#include "engine/ar/CameraIntrinsics.h"
#include "engine/ar/PageDatabase.h"

namespace engine {

struct PagePose {
    bool ok = false;
    cv::Matx33d rotation;  // page -> camera
    cv::Vec3d translation; // the page's middle in the camera's frame, metres
};

// IPPE on the page's corners and middle.
PagePose poseFromHomography(const TrainedPage& page, const cv::Matx33d& homography, const CameraIntrinsics& camera);

} // namespace engine
