#include "engine/ar/PageDatabase.h"

#include <cmath>

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

namespace engine {
namespace {

// The homography that shows the page turned by `degrees` about an axis in its plane, `axis`
// degrees from its horizontal (0: the top edge away, 90: a side edge away), fitted into a picture
// about the page's own size so features keep their scale.
cv::Matx33d tiltedView(cv::Size page, double degrees, double axis, cv::Size& viewSize) {
    const double a = degrees * CV_PI / 180.0, b = axis * CV_PI / 180.0;
    const double f = page.width, d = 1.6 * page.width;
    const double w2 = page.width / 2.0, h2 = page.height / 2.0;
    std::vector<cv::Point2f> from{{0, 0}, {static_cast<float>(page.width), 0},
                                  {static_cast<float>(page.width), static_cast<float>(page.height)},
                                  {0, static_cast<float>(page.height)}};
    std::vector<cv::Point2f> to;
    for (const auto& p : from) {
        // Along the axis and across it; the part across it turns out of the plane.
        const double x = p.x - w2, y = p.y - h2;
        const double along = x * std::cos(b) + y * std::sin(b), across = -x * std::sin(b) + y * std::cos(b);
        const double acrossTurned = across * std::cos(a), z = across * std::sin(a);
        const double xt = along * std::cos(b) - acrossTurned * std::sin(b), yt = along * std::sin(b) + acrossTurned * std::cos(b);
        to.emplace_back(static_cast<float>(f * xt / (d + z)), static_cast<float>(f * yt / (d + z)));
    }
    const cv::Rect2f box = cv::boundingRect(to);
    const double scale = std::max(page.width, page.height) / static_cast<double>(std::max(box.width, box.height));
    for (auto& p : to) p = (p - box.tl()) * scale + cv::Point2f(8, 8);
    viewSize = cv::Size(static_cast<int>(box.width * scale) + 16, static_cast<int>(box.height * scale) + 16);
    return cv::Matx33d(cv::getPerspectiveTransform(from, to));
}

void addFeatures(TrainedPage& page, cv::Ptr<cv::ORB>& orb, const cv::Mat& view, const cv::Matx33d& pageToView,
                 cv::Mat& descriptors) {
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat d;
    orb->detectAndCompute(view, cv::noArray(), keypoints, d);
    if (keypoints.empty()) return;
    std::vector<cv::Point2f> inView, onPage;
    cv::KeyPoint::convert(keypoints, inView);
    cv::perspectiveTransform(inView, onPage, pageToView.inv());
    // A keypoint and its descriptor row are kept or dropped together, as a match's train index
    // later looks up the keypoint. Features on the grey around the page map outside it and are
    // dropped.
    for (std::size_t i = 0; i < onPage.size(); ++i) {
        const cv::Point2f p = onPage[i];
        if (p.x < 0 || p.y < 0 || p.x >= page.image.cols || p.y >= page.image.rows) continue;
        page.keypoints.push_back(p);
        descriptors.push_back(d.row(static_cast<int>(i)));
    }
}

// The page seen small: a front or tilted view (`pageToView` at full size) shrunk by `scale` on a
// grey margin. The full-size views have few features at their coarsest levels, and none at the
// size of a page far away and steep.
void addFarView(TrainedPage& page, cv::Ptr<cv::ORB>& orb, const cv::Matx33d& pageToView, cv::Size viewSize, double scale,
                cv::Mat& descriptors) {
    constexpr int kPad = 32;
    cv::Mat small;
    cv::resize(page.image, small, cv::Size(), scale, scale, cv::INTER_AREA);
    const double sx = static_cast<double>(small.cols) / page.image.cols, sy = static_cast<double>(small.rows) / page.image.rows;
    // resize keeps pixel areas aligned, so page position x lands at sx * x + (sx - 1) / 2, which
    // for 0.4 is 0.4x - 0.3. Without the offset the drawing would be shifted against toView, and
    // so would the page positions of its features.
    const cv::Matx33d pageToSmall(sx, 0, (sx - 1) / 2, 0, sy, (sy - 1) / 2, 0, 0, 1);
    const cv::Matx33d shrink(scale, 0, kPad, 0, scale, kPad, 0, 0, 1);
    const cv::Matx33d toView = shrink * pageToView;
    const cv::Size size(static_cast<int>(viewSize.width * scale) + 2 * kPad, static_cast<int>(viewSize.height * scale) + 2 * kPad);
    cv::Mat view;
    // The matrix leads from small pixels back to page pixels and on to the view. Starting from the
    // area-averaged picture avoids the aliasing that linear sampling of the full-size page would
    // bring.
    cv::warpPerspective(small, view, toView * pageToSmall.inv(), size, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(128));
    addFeatures(page, orb, view, toView, descriptors);
}

} // namespace

std::array<cv::Point2f, 4> TrainedPage::corners() const {
    const float w = static_cast<float>(image.cols), h = static_cast<float>(image.rows);
    return {cv::Point2f(0, 0), cv::Point2f(w, 0), cv::Point2f(w, h), cv::Point2f(0, h)};
}

Result<> PageDatabase::add(const PagePicture& picture) {
    if (picture.gray.empty() || picture.gray.type() != CV_8UC1)
        return Failure{"the picture is empty or not 8-bit gray"};
    if (picture.widthMeters <= 0) return Failure{"the page width must be above 0"};

    TrainedPage page;
    page.name = picture.name;
    const double scale = static_cast<double>(kTrainWidth) / picture.gray.cols;
    cv::resize(picture.gray, page.image, cv::Size(kTrainWidth, std::max(1, static_cast<int>(std::lround(picture.gray.rows * scale)))),
               0, 0, cv::INTER_AREA);
    page.metersPerPixel = picture.widthMeters / kTrainWidth;

    cv::Mat descriptors;
    auto front = cv::ORB::create(kFrontFeatures, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
    addFeatures(page, front, page.image, cv::Matx33d::eye(), descriptors);
    auto tilted = cv::ORB::create(kTiltedFeatures, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
    auto steep = cv::ORB::create(kSteepFeatures, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
    const auto addView = [&](cv::Ptr<cv::ORB>& orb, double degrees, double axis) {
        cv::Size size;
        const cv::Matx33d h = tiltedView(page.image.size(), degrees, axis, size);
        cv::Mat view;
        cv::warpPerspective(page.image, view, h, size, cv::INTER_AREA, cv::BORDER_CONSTANT, cv::Scalar(128));
        addFeatures(page, orb, view, h, descriptors);
    };
    // Tilted: each edge away. Steep: also each corner away, as ORB's patches do not stretch that far.
    for (const double axis : {0.0, 90.0, 180.0, 270.0}) addView(tilted, kTiltDegrees, axis);
    for (double axis = 0; axis < 360; axis += 45) addView(steep, kSteepDegrees, axis);
    auto far = cv::ORB::create(kFarFeatures, 1.2f, 8, 31, 0, 2, cv::ORB::HARRIS_SCORE, 31, 12);
    for (const double scale : {kFarScale, kFartherScale, kFarthestScale}) {
        addFarView(page, far, cv::Matx33d::eye(), page.image.size(), scale, descriptors);
        for (const double axis : {0.0, 270.0}) {
            cv::Size size;
            const cv::Matx33d h = tiltedView(page.image.size(), kTiltDegrees, axis, size);
            addFarView(page, far, h, size, scale, descriptors);
        }
    }
    if (descriptors.rows < 100) return Failure{"the picture has too little texture to be recognised"};

    // Spots for the alignment: corners of strong texture, kept away from the page's edge where
    // the camera sees the desk, not the page.
    cv::Mat inside(page.image.size(), CV_8U, cv::Scalar(0));
    inside(cv::Rect(16, 16, page.image.cols - 32, page.image.rows - 32)).setTo(255);
    cv::goodFeaturesToTrack(page.image, page.alignPoints, 240, 0.01, 14, inside, 5);
    if (page.alignPoints.size() < 40) return Failure{"the picture has too few corners to follow"};

    for (cv::Mat level = page.image; page.halves.size() < 3 && level.cols >= 32 && level.rows >= 32;) {
        cv::resize(level, level, cv::Size(level.cols / 2, level.rows / 2), 0, 0, cv::INTER_AREA);
        page.halves.push_back(level);
    }
    page.matcher.setTrain(descriptors.clone(), page.keypoints);
    pages_.push_back(std::move(page));
    return {};
}

// Names are not checked for duplicates when added; the first page with the name is returned, or -1
// for none.
int PageDatabase::find(const std::string& name) const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::size_t PageDatabase::featureCount() const {
    std::size_t n = 0;
    for (const auto& p : pages_) n += static_cast<std::size_t>(p.matcher.trainCount());
    return n;
}

} // namespace engine
