// A camera device read through OpenCV's V4L2 capture on a thread of its own (built into the
// engine's late module; openDeviceSource in CameraSource.cpp reaches it). The thread converts
// each frame to RGBA (scaled down first when it is past a camera's bound, FrameBound.h) and leaves
// it as the latest; the main thread swaps it out and never waits.
// A read can block for as long as a stalled device likes, so the thread is never joined: it owns
// its state together with the source and ends at its next read after the source is gone. The
// source still waits a moment for that end, so a thread inside OpenCV does not outlive the
// process's teardown of OpenCV (a crash at exit) unless the device is truly stalled.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include "engine/core/Log.h"
#include "engine/media/CameraSource.h"
#include "engine/media/FrameBound.h"
#include "engine/media/OpenCvLog.h"

namespace engine {
namespace {

struct Shared {
    std::mutex mutex;
    Image newest;           // guarded by mutex
    bool fresh = false;     // newest not handed out yet
    std::string trouble;    // why the device stopped, for the main thread to log once
    std::atomic<bool> stop{false};
    std::condition_variable ended;
    bool done = false;      // guarded by mutex: the thread has left the device
};

// Tells the source the thread is done with the device, on every way out.
struct EndNotice {
    Shared& shared;
    ~EndNotice() {
        {
            std::lock_guard lock(shared.mutex);
            shared.done = true;
        }
        shared.ended.notify_all();
    }
};

void readFrames(const std::shared_ptr<Shared>& shared, const std::string& path) {
    EndNotice notice{*shared};
    cv::VideoCapture capture(path, cv::CAP_V4L2);
    if (!capture.isOpened()) {
        std::lock_guard lock(shared->mutex);
        shared->trouble = "it cannot be opened";
        return;
    }
    cv::Mat bgr, smaller;
    Image back;
    const FrameBound bound = FrameBound::camera();
    while (!shared->stop) {
        if (!capture.read(bgr) || bgr.empty() || bgr.type() != CV_8UC3) {
            std::lock_guard lock(shared->mutex);
            shared->trouble = "it stopped giving pictures (unplugged?)";
            return;
        }
        const std::optional<FrameSize> size = bound.fit({bgr.cols, bgr.rows});
        if (!size) {
            std::lock_guard lock(shared->mutex);
            shared->trouble = concat("its ", bgr.cols, "x", bgr.rows, " frames are far past the ", bound.text(), " they may have");
            return;
        }
        const cv::Mat* frame = &bgr;
        if (size->width != bgr.cols || size->height != bgr.rows) {
            cv::resize(bgr, smaller, cv::Size(size->width, size->height), 0, 0, cv::INTER_AREA);
            frame = &smaller;
        }
        if (back.width() != frame->cols || back.height() != frame->rows) back = Image(frame->cols, frame->rows);
        cv::Mat rgba(frame->rows, frame->cols, CV_8UC4, back.bytes().data());
        cv::cvtColor(*frame, rgba, cv::COLOR_BGR2RGBA);
        std::lock_guard lock(shared->mutex);
        std::swap(shared->newest, back);
        shared->fresh = true;
    }
}

class DeviceCameraSource final : public CameraSource {
public:
    explicit DeviceCameraSource(std::string path) : path_(std::move(path)), shared_(std::make_shared<Shared>()) {
        std::thread([shared = shared_, path = path_] { readFrames(shared, path); }).detach();
    }
    ~DeviceCameraSource() override {
        shared_->stop = true;
        std::unique_lock lock(shared_->mutex);
        shared_->ended.wait_for(lock, std::chrono::seconds(1), [&] { return shared_->done; });
    }

    bool latest(double, Image& into) override {
        std::lock_guard lock(shared_->mutex);
        if (!shared_->trouble.empty() && !told_) {
            told_ = true;
            Log::warning(concat("camera: ", path_, ": ", shared_->trouble, "; the picture stays as it was"));
        }
        if (!shared_->fresh) return false;
        std::swap(shared_->newest, into);
        shared_->fresh = false;
        return true;
    }

private:
    std::string path_;
    std::shared_ptr<Shared> shared_;
    bool told_ = false;
};

std::unique_ptr<CameraSource> openDevice(const std::string& path) {
    routeOpenCvLog();
    return std::make_unique<DeviceCameraSource>(path);
}

const bool provided = (provideDeviceSourceOpener(&openDevice), true);

} // namespace
} // namespace engine
