// The page tracker on OpenCV behind FrameTracker (built into the engine's late module).
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/FrameTracker.h"
#include "engine/ar/PageTracker.h"
#include "engine/core/Log.h"
#include "engine/media/OpenCvLog.h"

namespace engine {
namespace {

// Camera pictures this wide or wider are tracked at half their size: a page the tracker finds and
// follows at 640 across costs a quarter of what it does at 1280, and the poses are the same.
constexpr int kHalvedFrom = 960;

cv::Mat grayOf(const Image& image) {
    // Wraps the image's bytes without copying, taking them as four bytes per pixel with no gap
    // between rows. The const_cast is there because Mat takes a plain pointer; the pixels are only
    // read. The gray result has its own memory and may outlive the image.
    cv::Mat rgba(image.height(), image.width(), CV_8UC4, const_cast<std::uint8_t*>(image.bytes().data()));
    cv::Mat gray;
    cv::cvtColor(rgba, gray, cv::COLOR_RGBA2GRAY);
    return gray;
}

std::shared_ptr<const PageDatabase> trainPages(const std::vector<PageSource>& sources) {
    auto db = std::make_shared<PageDatabase>();
    for (const auto& s : sources) {
        if (!s.picture || s.picture->empty()) {
            Log::warning(concat("ar: the page ", s.name, " has no picture; it is not tracked"));
            continue;
        }
        if (const Result<> added = db->add({s.name, grayOf(*s.picture), s.widthMeters}); !added)
            Log::warning(concat("ar: the page ", s.name, " cannot be tracked: ", added.error()));
    }
    Log::info(concat("ar: trained ", db->pages().size(), " pages, ", db->featureCount(), " features"));
    return db;
}

std::array<cv::Point2f, 4> projectCornersOf(const TrainedPage& page, const cv::Matx33d& h) {
    const auto c = page.corners();
    std::vector<cv::Point2f> in(c.begin(), c.end()), out;
    cv::perspectiveTransform(in, out, h);
    return {out[0], out[1], out[2], out[3]};
}

class PageFrameTracker final : public FrameTracker {
public:
    explicit PageFrameTracker(const std::vector<PageSource>& pages) : tracker_(trainPages(pages)) {}

    std::vector<PageReport> process(const Image& frame, const CameraIntrinsics& camera) override {
        cv::Mat gray = grayOf(frame);
        CameraIntrinsics seen = camera;
        // Half-size pixel centres: x = (X + 0.5) / 2 - 0.5; toFrame takes them back.
        cv::Matx33d toFrame = cv::Matx33d::eye();
        if (gray.cols >= kHalvedFrom) {
            cv::Mat half;
            cv::resize(gray(cv::Rect(0, 0, gray.cols & ~1, gray.rows & ~1)), half, cv::Size(gray.cols / 2, gray.rows / 2), 0, 0, cv::INTER_AREA);
            gray = half;
            seen = {camera.fx / 2, camera.fy / 2, (camera.cx + 0.5) / 2 - 0.5, (camera.cy + 0.5) / 2 - 0.5, gray.cols, gray.rows};
            toFrame = cv::Matx33d(2, 0, 0.5, 0, 2, 0.5, 0, 0, 1);
        }
        tracker_.process(gray, seen);
        std::vector<PageReport> reports;
        const auto& pages = tracker_.pages().pages();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const PageTrack& t = tracker_.tracks()[i];
            PageReport r;
            r.name = pages[i].name;
            r.state = t.state;
            if (t.state == PageState::Tracked) {
                for (int k = 0; k < 9; ++k) r.rotation[k] = t.pose.rotation.val[k];
                for (int k = 0; k < 3; ++k) r.translation[k] = t.pose.translation[k];
                const auto corners = projectCornersOf(pages[i], toFrame * t.homography);
                for (std::size_t k = 0; k < 4; ++k) r.corners[k] = {corners[k].x, corners[k].y};
                r.surface = t.surface;
            }
            reports.push_back(std::move(r));
        }
        return reports;
    }

private:
    PageTracker tracker_;
};

std::unique_ptr<FrameTracker> train(const std::vector<PageSource>& pages) {
    routeOpenCvLog();
    // One core for the tracker: OpenCV's own thread pool would compete with the app's frame.
    cv::setNumThreads(1);
    return std::make_unique<PageFrameTracker>(pages);
}

// Registers the trainer during static initialisation, when the module is loaded. The comma
// expression exists to give the call a value that can initialise a constant.
const bool provided = (FrameTracker::provideTrainer(&train), true);

} // namespace
} // namespace engine
