/*
 * Recovers where a page stands by carrying a grid of its points into the camera picture through
 * the homography, then solving for the rotation and translation that fit the same points measured
 * in metres. Every early return hands back the default pose, whose ok is false.
 */
#include "engine/ar/PagePose.h"

#include <opencv2/calib3d.hpp>

namespace engine {

PagePose poseFromHomography(const TrainedPage& page, const cv::Matx33d& homography, const CameraIntrinsics& camera) {
    PagePose pose;
    if (!camera.valid()) return pose;
    const float w = static_cast<float>(page.image.cols), h = static_cast<float>(page.image.rows);
    // A 3 x 3 grid of page points: more than the four corners averages the homography's error.
    std::vector<cv::Point2f> onPage;
    for (float v : {0.f, 0.5f, 1.f})
        for (float u : {0.f, 0.5f, 1.f}) onPage.emplace_back(u * w, v * h);
    std::vector<cv::Point2f> inCamera;
    cv::perspectiveTransform(onPage, inCamera, homography);
    std::vector<cv::Point3f> object;
    const double m = page.metersPerPixel;
    // Pixels become metres around the middle: at 0.0002 m per pixel, the corner (0, 0) of a 1000 x
    // 500 page lands at (-0.1, -0.05, 0).
    for (const auto& p : onPage)
        object.emplace_back(static_cast<float>((p.x - w / 2) * m), static_cast<float>((p.y - h / 2) * m), 0.f);
    const cv::Matx33d k(camera.fx, 0, camera.cx, 0, camera.fy, camera.cy, 0, 0, 1);
    cv::Mat rvec, tvec;
    if (!cv::solvePnP(object, inCamera, k, cv::noArray(), rvec, tvec, false, cv::SOLVEPNP_IPPE)) return pose;
    cv::Mat r;
    cv::Rodrigues(rvec, r);
    pose.rotation = cv::Matx33d(r);
    pose.translation = cv::Vec3d(tvec);
    // A page solved to lie behind the camera is refused, though its rotation and translation stay
    // filled in.
    pose.ok = pose.translation[2] > 0;
    return pose;
}

} // namespace engine
