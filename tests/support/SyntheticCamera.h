#pragma once
// Camera pictures of a book page made in code, with the page's true pose: the page placed in
// perspective over a desk, maybe curled, under a hand or a glare spot, then defocus, motion blur,
// noise, a change of light and a JPEG's loss. The tracker's tests and benchmark measure against
// these, and they are the same bytes on x86-64 and on arm64 (tests/support/PlainFilters.h).
#include <array>
#include <cstdint>
#include <string>

#include <opencv2/core.hpp>

#include "engine/ar/CameraIntrinsics.h"

namespace synthetic {

struct View {
    double tilt = 0;       // degrees about the page's horizontal axis (top edge away: positive)
    double yaw = 0;        // degrees about its vertical axis
    double turn = 0;       // degrees in the page's plane
    double distance = 0.5; // metres from the camera to the page's middle
    double offsetX = 0, offsetY = 0;  // metres, the page's middle off the camera's axis
    double defocus = 0;    // Gaussian sigma in pixels
    double blur = 0;       // length of a motion blur in pixels
    double blurAngle = 0;  // its direction in the picture, degrees (0: horizontal)
    double noise = 2;      // sigma of the sensor noise, grey levels
    double light = 1;      // gain
    double curl = 0;       // metres the page's right edge rises off the desk, bent from its middle
    double hand = 0;       // share of the page a hand covers, reaching in over its bottom-right corner
    double glare = 0;      // radius of a lamp's glare spot on the page, as a share of its width
    cv::Point2d glareAt{0.6, 0.4};  // the spot's middle on the page (0 to 1 across and down)
    int jpeg = 0;          // quality of a JPEG compression (1 to 100); 0 for none
};

struct Frame {
    cv::Mat gray;
    cv::Matx33d rotation;  // page -> camera, OpenCV's frame
    cv::Vec3d translation;
    std::array<cv::Point2f, 4> corners;  // true page corners in the picture: TL, TR, BR, BL
    double handShare = 0;                // the share of the page the hand covers
};

// A wooden desk with a few things on it (a pencil, a mug ring, a sheet of squared paper, some
// letters): texture that is not a page.
cv::Mat desk(cv::Size size, std::uint64_t seed);

class Camera {
public:
    // `page` is the page's picture (gray), printed `widthMeters` wide.
    Camera(cv::Mat page, double widthMeters, engine::CameraIntrinsics intrinsics, cv::Mat background);
    Frame shoot(const View& view, std::uint64_t seed) const;
    // The background alone, with the view's blur, noise and light.
    cv::Mat empty(const View& view, std::uint64_t seed) const;
    const engine::CameraIntrinsics& intrinsics() const { return intrinsics_; }
    // Where a point of the page (0 to 1 across and down) is seen in the view, curl included.
    cv::Point2f where(const View& view, cv::Point2d onPage) const;

private:
    cv::Mat finish(cv::Mat picture, const View& view, std::uint64_t seed) const;
    cv::Vec3d onSheet(const View& view, cv::Point2d onPage) const;  // metres, the page's frame
    void drawCurled(const cv::Mat& page, const View& view, cv::Mat& picture) const;
    cv::Mat pageMask(const View& view, cv::Size size) const;
    void addGlare(const View& view, const cv::Mat& onPage, cv::Mat& picture) const;
    double addHand(const View& view, const std::array<cv::Point2f, 4>& corners, const cv::Mat& onPage, cv::Mat& picture) const;

    cv::Mat page_;
    double widthMeters_;
    engine::CameraIntrinsics intrinsics_;
    cv::Mat background_;
};

// Page picture from the content folder, gray.
cv::Mat loadPage(const std::string& name);
// Corner error: the largest distance between matching corners, in pixels.
double cornerError(const std::array<cv::Point2f, 4>& a, const std::array<cv::Point2f, 4>& b);

} // namespace synthetic
