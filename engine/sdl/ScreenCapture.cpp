/*
 * Queues screenshot requests and answers them together from one reading of the drawn frame. Each
 * request taken from the queue gets one report, whether its file was written, refused, failed or
 * cancelled. Files are written first and callbacks run afterwards, and a callback may queue more.
 */
#include "engine/sdl/ScreenCapture.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/media/Png.h"
#include "engine/sdl/SurfaceImage.h"

namespace engine {

ScreenCapture::ScreenCapture() { ScreenCaptures::setReceiver(this); }

ScreenCapture::~ScreenCapture() {
    // Stops being the receiver before the cancelled callbacks run.
    ScreenCaptures::clearReceiver(this);
    cancelAll("the front end closed before the next frame was rendered");
}

void ScreenCapture::request(std::filesystem::path path, CaptureDone done, WriteMode mode) {
    queue_.push_back({std::move(path), std::move(done), mode});
}

// Failures were logged where they happened (reading the frame, writing the file).
void ScreenCapture::report(const Request& request, const CaptureResult& result) {
    if (result.ok) Log::info(concat("capture: wrote ", request.path.string()));
    if (!request.done) return;
    // An exception from a callback ends here, so the remaining requests still get their reports
    // and the frame goes on.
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
    // The queue is emptied before any callback runs, so a request() made from one adds to queue_
    // and not to the list being walked. The clear() matters because a moved-from vector has no
    // guaranteed contents.
    const std::vector<Request> served = std::move(queue_);
    queue_.clear();
    // Read once and shared: three requests give three files from the same pixels, and each
    // successful result holds the same Image.
    std::optional<Image> pixels = readRendererPixels(renderer);
    const std::shared_ptr<const Image> frame = pixels ? std::make_shared<const Image>(std::move(*pixels)) : nullptr;
    std::vector<CaptureResult> results;
    for (const Request& r : served) {
        CaptureResult result{false, r.path, {}, CaptureOutcome::Failed};
        std::error_code ec;
        // With an error code, exists() reports trouble as false instead of throwing; the write
        // then decides, and it gets the mode too.
        if (r.mode == WriteMode::KeepExisting && std::filesystem::exists(r.path, ec)) {
            result.error = "a file of that name is there already";
            result.outcome = CaptureOutcome::NameTaken;
            Log::warning(concat("capture: ", r.path.string(), " not written: ", result.error));
        } else if (!frame) {
            result.error = "the rendered frame could not be read";
        } else if (FileWriteResult written = Png::writeFile(*frame, r.path, r.mode); !written) {
            result.error = written.error;
            // Someone else took the name between the look and the write.
            if (r.mode == WriteMode::KeepExisting && std::filesystem::exists(r.path, ec))
                result.outcome = CaptureOutcome::NameTaken;
        } else {
            result.ok = true;
            result.outcome = CaptureOutcome::Written;
            result.picture = frame;
        }
        results.push_back(std::move(result));
    }
    // Every file is in place before any callback looks.
    for (std::size_t i = 0; i < served.size(); ++i) report(served[i], results[i]);
}

// Callbacks run here as well, with ok false and the reason. A request made by one of them stays
// queued, as this call cancels only what was waiting when it began.
void ScreenCapture::cancelAll(const std::string& why) {
    const std::vector<Request> cancelled = std::move(queue_);
    queue_.clear();
    for (const Request& r : cancelled) {
        Log::warning(concat("capture: ", r.path.string(), " not written: ", why));
        report(r, {false, r.path, why, CaptureOutcome::Failed});
    }
}

} // namespace engine
