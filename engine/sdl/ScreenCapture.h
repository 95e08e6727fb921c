#pragma once
// Screenshots: the next rendered frame written as a PNG file, whole or not at all.
//
// request() queues a file; the render system serves every queued request right after the frame
// is drawn (before it is presented), so the file holds exactly that frame, and the callback runs
// before the frame's end-of-frame waits resume. Requests still queued when the front end closes
// are reported as failed.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AtomicFile.h"
#include "engine/media/Image.h"
#include "engine/media/ScreenCaptures.h"

struct SDL_Renderer;

namespace engine {

class ScreenCapture final : public CaptureReceiver {
public:
    ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;
    ~ScreenCapture() override;

    // KeepExisting refuses (CaptureOutcome::NameTaken) rather than replace a file already there.
    void request(std::filesystem::path path, CaptureDone done = {}, WriteMode mode = WriteMode::ReplaceExisting) override;
    bool pending() const { return !queue_.empty(); }

    // Writes the frame the renderer holds now for every queued request, then runs their callbacks.
    // Requests made from a callback wait for the next frame.
    void serve(SDL_Renderer* renderer);
    void cancelAll(const std::string& why);

private:
    struct Request {
        std::filesystem::path path;
        CaptureDone done;
        WriteMode mode;
    };
    static void report(const Request& request, const CaptureResult& result);

    std::vector<Request> queue_;
};

} // namespace engine
