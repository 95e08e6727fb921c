// The silhouettes' contours of a picture, traced by OpenCV (built into the engine's late module;
// meshes::pictureOutlines reaches it).
#include <opencv2/imgproc.hpp>

#include "engine/media/MeshExtrusion.h"
#include "engine/media/OpenCvLog.h"

namespace engine::meshes {
namespace {

std::vector<TracedContour> trace(const Image& picture, const ExtrusionOptions& options) {
    routeOpenCvLog();
    // A clear border all round, so silhouettes touching the edge still close.
    const int w = picture.width(), h = picture.height();
    cv::Mat mask(h + 2, w + 2, CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.pixel(x, y).a >= options.alphaThreshold) mask.at<std::uint8_t>(y + 1, x + 1) = 255;

    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(mask, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);

    std::vector<TracedContour> traced;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        std::vector<cv::Point> simple;
        cv::approxPolyDP(contours[i], simple, options.tolerance, true);
        TracedContour contour;
        contour.hole = hierarchy[i][3] >= 0;
        for (const cv::Point& p : simple) contour.pixels.push_back({p.x - 1, p.y - 1});  // the border taken off
        traced.push_back(std::move(contour));
    }
    return traced;
}

const bool provided = (provideContourTracer(&trace), true);

} // namespace
} // namespace engine::meshes
