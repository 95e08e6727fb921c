/*
 * Passes each capture request to the one registered receiver, or answers it at once with a failure
 * when there is none.
 */
#include "engine/media/ScreenCaptures.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
CaptureReceiver* receiver_ = nullptr;
}

void ScreenCaptures::setReceiver(CaptureReceiver* receiver) { receiver_ = receiver; }

void ScreenCaptures::clearReceiver(CaptureReceiver* receiver) {
    // A receiver that has already been replaced must not unregister its successor, so only the
    // current one is cleared.
    if (receiver_ == receiver) receiver_ = nullptr;
}

bool ScreenCaptures::hasReceiver() { return receiver_ != nullptr; }

void ScreenCaptures::requestNew(std::filesystem::path path, CaptureDone done) {
    if (receiver_) {
        receiver_->request(std::move(path), std::move(done), WriteMode::KeepExisting, CaptureWrite::OnWorker);
        return;
    }
    Log::warning(concat("capture: ", path.string(), " not written: there is no screen"));
    if (done) done({false, path, "there is no screen", CaptureOutcome::Failed});
}

} // namespace engine
