#pragma once
// Screenshots: the next rendered frame written as a PNG file, whole or not at all.
//
// request() queues a file; the render system serves every queued request right after the frame
// is drawn (before it is presented), so the file holds exactly that frame. A request written in
// the frame runs its callback before the frame's end-of-frame waits resume; one written on a
// worker hands the pixels over and runs its callback at the start of a later frame, once the file
// is in place (on the virtual clock it too is written in the frame, so runs stay exact). Requests
// still queued when the front end closes are reported as failed; writes under way are finished.
#include <filesystem>
#include <memory>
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
    void request(std::filesystem::path path, CaptureDone done = {}, WriteMode mode = WriteMode::ReplaceExisting,
                 CaptureWrite write = CaptureWrite::InFrame) override;
    bool pending() const { return !queue_.empty(); }
    // Off: every request is written in its frame (the virtual clock's choice).
    void setWritesOnWorkers(bool on) { writesOnWorkers_ = on; }

    // Writes the frame the renderer holds now for every queued request, then runs their callbacks.
    // Requests made from a callback wait for the next frame.
    void serve(SDL_Renderer* renderer);
    // Runs the callbacks of writes the workers have finished, in the order they were asked for.
    void reportFinishedWrites();
    void cancelAll(const std::string& why);

private:
    struct Request {
        std::filesystem::path path;
        CaptureDone done;
        WriteMode mode;
        CaptureWrite write;
    };
    struct Writing;
    static CaptureResult write(const Request& request, const std::shared_ptr<const Image>& frame);
    static void report(const Request& request, const CaptureResult& result);

    std::vector<Request> queue_;
    std::vector<std::shared_ptr<Writing>> writing_;
    bool writesOnWorkers_ = true;
};

} // namespace engine
