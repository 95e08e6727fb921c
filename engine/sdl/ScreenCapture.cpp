/*
 * Turns queued requests into PNG files of one rendered frame and tells each requester how it went.
 * serve() reads the pixels once, then splits the requests between a worker job and writing on the
 * spot. Worker jobs wait in writing_ until reportFinishedWrites() finds them done, so callbacks
 * run on the thread that calls it, not on the worker. Closing goes through cancelAll(), which
 * finishes the jobs and fails what is still queued.
 */
#include "engine/sdl/ScreenCapture.h"

#include <exception>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/media/Png.h"
#include "engine/sdl/SurfaceImage.h"

namespace engine {

// Requests served in one frame and written on a worker; the job owns the pixels and the results.
struct ScreenCapture::Writing {
    // Entry i of results answers entry i of requests; the worker fills results, and they are read
    // only once the batch has finished.
    std::vector<Request> requests;
    std::vector<CaptureResult> results;
    std::shared_ptr<WorkBatch> batch = std::make_shared<WorkBatch>();
};

ScreenCapture::ScreenCapture() { ScreenCaptures::setReceiver(this); }

ScreenCapture::~ScreenCapture() {
    // Unregistered before cancelling, because cancelAll() runs callbacks and the object is on its
    // way out.
    ScreenCaptures::clearReceiver(this);
    cancelAll("the front end closed before the next frame was rendered");
}

void ScreenCapture::request(std::filesystem::path path, CaptureDone done, WriteMode mode, CaptureWrite write) {
    queue_.push_back({std::move(path), std::move(done), mode, write});
}

// Runs on workers as well as in the frame, so it is static and uses only its arguments.
CaptureResult ScreenCapture::write(const Request& r, const std::shared_ptr<const Image>& frame) {
    CaptureResult result{false, r.path, {}, CaptureOutcome::Failed};
    std::error_code ec;
    // This early look avoids encoding a picture that would be refused. If the look itself fails,
    // exists() gives false and the write goes ahead, with the mode passed on to it.
    if (r.mode == WriteMode::KeepExisting && std::filesystem::exists(r.path, ec)) {
        result.error = "a file of that name is there already";
        result.outcome = CaptureOutcome::NameTaken;
        Log::warning(concat("capture: ", r.path.string(), " not written: ", result.error));
    } else if (!frame) {
        result.error = "the rendered frame could not be read";
    } else if (const Result<> written = Png::writeFile(*frame, r.path, r.mode); !written) {
        result.error = written.error();
        // Someone else took the name between the look and the write.
        if (r.mode == WriteMode::KeepExisting && std::filesystem::exists(r.path, ec))
            result.outcome = CaptureOutcome::NameTaken;
    } else {
        result.ok = true;
        result.outcome = CaptureOutcome::Written;
        // The picture is shared with the other requests of this frame, not copied.
        result.picture = frame;
    }
    return result;
}

// Failures were logged where they happened (reading the frame, writing the file).
void ScreenCapture::report(const Request& request, const CaptureResult& result) {
    if (result.ok) Log::info(concat("capture: wrote ", request.path.string()));
    if (!request.done) return;
    // An exception from one callback is logged here, so the remaining requests still get their
    // reports.
    try {
        request.done(result);
    } catch (const std::exception& e) {
        Log::error(concat("capture: callback for ", request.path.string(), " failed: ", e.what()));
    } catch (...) {
        Log::error(concat("capture: callback for ", request.path.string(), " failed"));
    }
}

void ScreenCapture::serve(SDL_Renderer* renderer) {
    if (queue_.empty()) return;
    // The queue is emptied before any callback runs, so a callback can call request() without
    // disturbing the lists being walked here.
    std::vector<Request> served = std::move(queue_);
    queue_.clear();
    std::optional<Image> pixels = readRendererPixels(renderer);
    const std::shared_ptr<const Image> frame = pixels ? std::make_shared<const Image>(std::move(*pixels)) : nullptr;
    auto onWorker = std::make_shared<Writing>();
    std::vector<Request> inFrame;
    for (Request& r : served)
        (writesOnWorkers_ && r.write == CaptureWrite::OnWorker ? onWorker->requests : inFrame).push_back(std::move(r));
    if (!onWorker->requests.empty()) {
        BackgroundWork::Collect into(onWorker->batch);
        // The job holds shared pointers to its requests and to the frame, so both outlive this
        // call. If the pixels could not be read, frame is null and write() fails each request.
        BackgroundWork::run([job = onWorker, frame] {
            for (const Request& r : job->requests) job->results.push_back(write(r, frame));
        });
        writing_.push_back(onWorker);
    }
    std::vector<CaptureResult> results;
    for (const Request& r : inFrame) results.push_back(write(r, frame));
    // Every file is in place before any callback looks.
    for (std::size_t i = 0; i < inFrame.size(); ++i) report(inFrame[i], results[i]);
}

void ScreenCapture::reportFinishedWrites() {
    // Only the oldest job is looked at: if the second finishes before the first, it waits its
    // turn, which keeps the callbacks in order.
    while (!writing_.empty() && writing_.front()->batch->finished()) {
        const std::shared_ptr<Writing> done = writing_.front();
        writing_.erase(writing_.begin());
        for (std::size_t i = 0; i < done->requests.size(); ++i) report(done->requests[i], done->results[i]);
    }
}

void ScreenCapture::cancelAll(const std::string& why) {
    // Pictures already read are written whole, never dropped half-way.
    for (const auto& w : writing_) w->batch->wait();
    // Each batch has been waited for, so this reports and removes all the jobs before the queued
    // requests are failed.
    reportFinishedWrites();
    const std::vector<Request> cancelled = std::move(queue_);
    queue_.clear();
    for (const Request& r : cancelled) {
        Log::warning(concat("capture: ", r.path.string(), " not written: ", why));
        report(r, {false, r.path, why, CaptureOutcome::Failed});
    }
}

} // namespace engine
