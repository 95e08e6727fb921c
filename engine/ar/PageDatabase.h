#pragma once
// The book pages the tracker knows, trained from their pictures. Each page is kept at a working
// size (kTrainWidth across) as the picture alignment compares the camera against; its features
// come from the front view, from four views tilted by kTiltDegrees (each edge away) and eight
// steep ones at kSteepDegrees (each edge and each corner away), so a page seen steeply still
// matches, and from views of the page shrunk to kFarScale, kFartherScale and kFarthestScale (front
// and tilted), so a page far away, and steep, does too. Every feature position is in page pixels
// of the working size, whatever view it was found in.
#include <array>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "engine/ar/HammingMatcher.h"
#include "engine/core/Result.h"

namespace engine {

struct PagePicture {
    std::string name;
    cv::Mat gray;                // 8-bit, any size
    double widthMeters = 0.20;   // the printed page's width; its height follows the picture
};

struct TrainedPage {
    std::string name;
    cv::Mat image;                       // gray, kTrainWidth across
    double metersPerPixel = 0;
    std::vector<cv::Point2f> keypoints;  // page pixels, one per descriptor row
    HammingMatcher matcher;
    std::vector<cv::Point2f> alignPoints;  // well-textured spots the alignment follows
    std::vector<cv::Mat> halves;           // the image at 1/2, 1/4, 1/8 its size, for far views

    cv::Size2d sizeMeters() const { return {image.cols * metersPerPixel, image.rows * metersPerPixel}; }
    // In page pixels: top-left, top-right, bottom-right, bottom-left.
    std::array<cv::Point2f, 4> corners() const;
};

class PageDatabase {
public:
    static constexpr int kTrainWidth = 480;
    static constexpr double kTiltDegrees = 55;
    static constexpr int kFrontFeatures = 600;
    static constexpr int kTiltedFeatures = 200;
    static constexpr double kSteepDegrees = 70;
    static constexpr int kSteepFeatures = 150;
    static constexpr double kFarScale = 0.4;
    static constexpr double kFartherScale = 0.22;
    static constexpr double kFarthestScale = 0.14;
    static constexpr int kFarFeatures = 150;

    // Fails for a picture that is empty or has too little texture to track.
    Result<> add(const PagePicture& picture);
    const std::vector<TrainedPage>& pages() const { return pages_; }
    int find(const std::string& name) const;
    std::size_t featureCount() const;

private:
    std::vector<TrainedPage> pages_;
};

} // namespace engine
