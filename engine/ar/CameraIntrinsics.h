#pragma once
// How a camera maps the world onto its picture: focal lengths and principal point in pixels, for a
// picture of width x height. A webcam or phone camera seldom says; the assumed model (60° across,
// principal point in the middle) is what the book's test movies are made with too.
#include <cmath>

namespace engine {

struct CameraIntrinsics {
    double fx = 0, fy = 0, cx = 0, cy = 0;
    int width = 0, height = 0;

    static constexpr double kAssumedHorizontalFov = 60.0;

    static CameraIntrinsics assumed(int width, int height) {
        const double f = (width / 2.0) / std::tan(kAssumedHorizontalFov * 3.14159265358979323846 / 360.0);
        return {f, f, width / 2.0, height / 2.0, width, height};
    }
    bool valid() const { return width > 0 && height > 0 && fx > 0 && fy > 0; }
    // The vertical field of view of `visibleRows` rows of the picture about the principal point.
    double verticalFovDegrees(double visibleRows) const {
        return 2.0 * std::atan(visibleRows / 2.0 / fy) * 180.0 / 3.14159265358979323846;
    }
};

} // namespace engine
