#include "engine/ar/TrackingPipeline.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/ar/PageTracker.h"
#include "engine/core/Log.h"
#include "engine/media/OpenCvLog.h"

namespace engine {
namespace {

std::atomic<TrackingPipeline::Mode> defaultMode_{TrackingPipeline::Mode::InStep};

cv::Mat grayOf(const Image& image) {
    cv::Mat rgba(image.height(), image.width(), CV_8UC4, const_cast<std::uint8_t*>(image.bytes().data()));
    cv::Mat gray;
    cv::cvtColor(rgba, gray, cv::COLOR_RGBA2GRAY);
    return gray;
}

std::shared_ptr<const PageDatabase> train(const std::vector<PageSource>& sources) {
    auto db = std::make_shared<PageDatabase>();
    for (const auto& s : sources) {
        if (!s.picture || s.picture->empty()) {
            Log::warning(concat("ar: the page ", s.name, " has no picture; it is not tracked"));
            continue;
        }
        std::string error;
        if (!db->add({s.name, grayOf(*s.picture), s.widthMeters}, &error))
            Log::warning(concat("ar: the page ", s.name, " cannot be tracked: ", error));
    }
    Log::info(concat("ar: trained ", db->pages().size(), " pages, ", db->featureCount(), " features"));
    return db;
}

} // namespace

struct TrackingPipeline::Shared {
    std::vector<PageSource> sources;
    std::unique_ptr<PageTracker> tracker;  // the worker's alone once it runs

    std::mutex mutex;
    std::condition_variable wake;
    std::shared_ptr<Image> waiting;        // guarded by mutex
    std::uint64_t waitingNumber = 0;
    std::optional<TrackingResult> result;  // guarded by mutex
    bool stop = false;
    double milliseconds = 0;
    std::uint64_t submitted = 0;

    TrackingResult process(std::shared_ptr<Image> frame, std::uint64_t number) {
        const auto began = std::chrono::steady_clock::now();
        TrackingResult out;
        out.frame = number;
        out.intrinsics = CameraIntrinsics::assumed(frame->width(), frame->height());
        const cv::Mat gray = grayOf(*frame);
        tracker->process(gray, out.intrinsics);
        const auto& pages = tracker->pages().pages();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const PageTrack& t = tracker->tracks()[i];
            PageReport r;
            r.name = pages[i].name;
            r.state = t.state;
            if (t.state == PageState::Tracked) {
                for (int k = 0; k < 9; ++k) r.rotation[k] = t.pose.rotation.val[k];
                for (int k = 0; k < 3; ++k) r.translation[k] = t.pose.translation[k];
                const auto corners = projectCornersOf(pages[i], t.homography);
                for (int k = 0; k < 4; ++k) r.corners[static_cast<std::size_t>(k)] = {corners[static_cast<std::size_t>(k)].x, corners[static_cast<std::size_t>(k)].y};
            }
            out.pages.push_back(std::move(r));
        }
        out.picture = std::move(frame);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        std::lock_guard lock(mutex);
        milliseconds = ms;
        return out;
    }

    static std::array<cv::Point2f, 4> projectCornersOf(const TrainedPage& page, const cv::Matx33d& h) {
        const auto c = page.corners();
        std::vector<cv::Point2f> in(c.begin(), c.end()), out;
        cv::perspectiveTransform(in, out, h);
        return {out[0], out[1], out[2], out[3]};
    }

    void work() {
        tracker = std::make_unique<PageTracker>(train(sources));
        for (;;) {
            std::shared_ptr<Image> frame;
            std::uint64_t number = 0;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || waiting != nullptr; });
                if (stop) return;
                frame = std::move(waiting);
                number = waitingNumber;
            }
            TrackingResult r = process(std::move(frame), number);
            std::lock_guard lock(mutex);
            result = std::move(r);
        }
    }
};

TrackingPipeline::TrackingPipeline(std::vector<PageSource> pages, Mode mode)
    : mode_(mode), shared_(std::make_shared<Shared>()) {
    routeOpenCvLog();
    // One core for the tracker: OpenCV's own thread pool would compete with the app's frame.
    cv::setNumThreads(1);
    shared_->sources = std::move(pages);
    if (mode_ == Mode::InStep) {
        shared_->tracker = std::make_unique<PageTracker>(train(shared_->sources));
        return;
    }
    worker_ = std::thread([shared = shared_] { shared->work(); });
}

TrackingPipeline::~TrackingPipeline() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->wake.notify_one();
    worker_.join();  // a frame takes milliseconds, and training under a second
}

void TrackingPipeline::submit(std::shared_ptr<Image> frame) {
    if (!frame || frame->empty()) return;
    const std::uint64_t number = ++shared_->submitted;
    if (mode_ == Mode::InStep) {
        TrackingResult r = shared_->process(std::move(frame), number);
        std::lock_guard lock(shared_->mutex);
        shared_->result = std::move(r);
        return;
    }
    {
        std::lock_guard lock(shared_->mutex);
        shared_->waiting = std::move(frame);  // a frame still waiting is older: it goes
        shared_->waitingNumber = number;
    }
    shared_->wake.notify_one();
}

std::optional<TrackingResult> TrackingPipeline::take() {
    std::lock_guard lock(shared_->mutex);
    std::optional<TrackingResult> out = std::move(shared_->result);
    shared_->result.reset();
    return out;
}

double TrackingPipeline::lastFrameMilliseconds() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->milliseconds;
}

TrackingPipeline::Mode TrackingPipeline::defaultMode() { return defaultMode_; }
void TrackingPipeline::setDefaultMode(Mode mode) { defaultMode_ = mode; }

} // namespace engine
