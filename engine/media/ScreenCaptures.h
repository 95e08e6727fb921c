#pragma once
// Screen captures that components can ask for: "write the frame rendered after this one to that
// file". The front end's capture queue receives the requests; without one (no screen) a request
// fails at once. The result says whether the file was written, refused because the name was
// taken, or failed; a failed capture leaves no file.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/media/Image.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

enum class CaptureOutcome { Written, NameTaken, Failed };

// Where a capture's PNG is encoded and written once its pixels are read: in the frame itself, or
// on a worker so that frame does not wait for the encoder (the callback then runs on a later frame).
enum class CaptureWrite { InFrame, OnWorker };

struct CaptureResult {
    bool ok = false;
    std::filesystem::path path;
    std::string error;  // empty on success
    CaptureOutcome outcome = CaptureOutcome::Failed;
    std::shared_ptr<const Image> picture;  // what was written, when it was
};

using CaptureDone = std::function<void(const CaptureResult&)>;

class CaptureReceiver {
public:
    virtual ~CaptureReceiver() = default;
    virtual void request(std::filesystem::path path, CaptureDone done, WriteMode mode,
                         CaptureWrite write = CaptureWrite::InFrame) = 0;
};

class ScreenCaptures {
public:
    // The front end's queue makes itself the receiver while it lives.
    static void setReceiver(CaptureReceiver* receiver);
    static void clearReceiver(CaptureReceiver* receiver);
    static bool hasReceiver();

    // The frame rendered after this call, written to `path` unless a file has that name already.
    // The file is written on a worker; `done` runs on the main thread once it is in place (or
    // failed), at once when there is no screen.
    static void requestNew(std::filesystem::path path, CaptureDone done);
};

} // namespace engine
