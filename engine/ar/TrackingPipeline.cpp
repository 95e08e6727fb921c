/*
 * Takes camera frames through submit(), runs the tracker on them and holds one result until take()
 * collects it. In step, submit() does the work itself; with a worker, the frame waits in a single
 * slot, guarded by the mutex, until the thread picks it up. Both ways go through process(), and
 * pictures that are replaced or given back return to a small pool that frameBuffer() draws from.
 */
#include "engine/ar/TrackingPipeline.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/media/CameraFrameCopy.h"
#include "engine/platform/ThreadName.h"

namespace engine {
namespace {

std::atomic<TrackingPipeline::Mode> defaultMode_{TrackingPipeline::Mode::InStep};
// The frame being filled, one waiting, one being tracked, one shown: more would be kept for nothing.
constexpr std::size_t kKeptBuffers = 4;

} // namespace

struct TrackingPipeline::Shared {
    std::vector<PageSource> sources;
    std::unique_ptr<FrameTracker> tracker;  // the worker's alone once it runs

    std::mutex mutex;
    std::condition_variable wake;
    std::shared_ptr<Image> waiting;        // guarded by mutex
    std::uint64_t waitingNumber = 0;
    std::optional<TrackingResult> result;  // guarded by mutex
    std::vector<std::shared_ptr<Image>> spare;  // guarded by mutex
    bool stop = false;
    double milliseconds = 0;
    // Raised by submit() without the mutex, so frames must be handed in from one thread at a time.
    std::uint64_t submitted = 0;

    // Call it without the mutex held: it locks at the end to store the time, and the mutex is not
    // recursive.
    TrackingResult process(std::shared_ptr<Image> frame, std::uint64_t number) {
        const auto began = std::chrono::steady_clock::now();
        TrackingResult out;
        out.frame = number;
        out.intrinsics = CameraIntrinsics::assumed(frame->width(), frame->height());
        if (tracker) out.pages = tracker->process(*frame, out.intrinsics);
        // Rewrites the pixels in place, so it has to come after the tracker has read them. The
        // measured time includes it.
        turnFrameForScreen(*frame);
        out.picture = std::move(frame);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        std::lock_guard lock(mutex);
        milliseconds = ms;
        return out;
    }

    // Under the mutex.
    void keep(std::shared_ptr<Image> picture) {
        // A picture someone else still holds is not pooled, or a later frame would be written over
        // it while in use.
        if (picture && picture.use_count() == 1 && spare.size() < kKeptBuffers) spare.push_back(std::move(picture));
    }

    void work() {
        tracker = FrameTracker::train(sources);
        for (;;) {
            std::shared_ptr<Image> frame;
            std::uint64_t number = 0;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || waiting != nullptr; });
                if (stop) return;
                // The move leaves the slot null, which is what the wait above tests for.
                frame = std::move(waiting);
                number = waitingNumber;
            }
            // Runs unlocked, so submit() and take() need not wait for the tracking.
            TrackingResult r = process(std::move(frame), number);
            std::lock_guard lock(mutex);
            if (result) keep(std::move(result->picture));  // never taken: the caller fell behind
            result = std::move(r);
        }
    }
};

TrackingPipeline::TrackingPipeline(std::vector<PageSource> pages, Mode mode)
    : mode_(mode), shared_(std::make_shared<Shared>()) {
    shared_->sources = std::move(pages);
    if (mode_ == Mode::InStep) {
        shared_->tracker = FrameTracker::train(shared_->sources);
        return;
    }
    worker_ = std::thread([shared = shared_] {
        nameThisThread("ar-tracker");  // so a profile or top tells it apart
        shared->work();
    });
}

TrackingPipeline::~TrackingPipeline() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(shared_->mutex);
        // Set under the mutex, so the worker cannot miss it between testing the condition and
        // going to sleep.
        shared_->stop = true;
    }
    shared_->wake.notify_one();
    worker_.join();  // a frame takes milliseconds, and training under a second
}

std::shared_ptr<Image> TrackingPipeline::frameBuffer() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->spare.empty()) return std::make_shared<Image>();
    auto out = std::move(shared_->spare.back());
    shared_->spare.pop_back();
    return out;
}

void TrackingPipeline::recycle(std::shared_ptr<Image> picture) {
    std::lock_guard lock(shared_->mutex);
    shared_->keep(std::move(picture));
}

void TrackingPipeline::submit(std::shared_ptr<Image> frame) {
    if (!frame || frame->empty()) return;
    // Rejected frames use up no number, but replaced ones do: if 2 and 3 arrive while 1 is
    // tracked, the results are 1 and 3.
    const std::uint64_t number = ++shared_->submitted;
    if (mode_ == Mode::InStep) {
        TrackingResult r = shared_->process(std::move(frame), number);
        std::lock_guard lock(shared_->mutex);
        if (shared_->result) shared_->keep(std::move(shared_->result->picture));
        shared_->result = std::move(r);
        return;
    }
    {
        std::lock_guard lock(shared_->mutex);
        shared_->keep(std::move(shared_->waiting));  // a frame still waiting is older: it goes
        shared_->waiting = std::move(frame);
        shared_->waitingNumber = number;
    }
    shared_->wake.notify_one();
}

std::optional<TrackingResult> TrackingPipeline::take() {
    std::lock_guard lock(shared_->mutex);
    std::optional<TrackingResult> out = std::move(shared_->result);
    // A moved-from optional still counts as filled; without the reset the next take() would return
    // a result with no picture.
    shared_->result.reset();
    return out;
}

double TrackingPipeline::lastFrameMilliseconds() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->milliseconds;
}

TrackingPipeline::Mode TrackingPipeline::defaultMode() { return defaultMode_; }
// Existing pipelines keep the mode they were built with.
void TrackingPipeline::setDefaultMode(Mode mode) { defaultMode_ = mode; }

} // namespace engine
