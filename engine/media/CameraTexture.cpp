/*
 * Moves frames from a camera source into one lasting texture. play() opens the source if it has
 * none, update() pulls at most one frame per call, and stop() ends the pulling. The Texture object
 * stays the same through stops and camera changes, so holders of the pointer keep seeing the
 * current picture.
 */
#include "engine/media/CameraTexture.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/CameraChoice.h"

namespace engine {

CameraTexture::CameraTexture(CameraDevice camera)
    : camera_(std::move(camera)), ownSource_(true), texture_(std::make_shared<Texture>(std::make_shared<Image>(), "camera", "")) {}

CameraTexture::CameraTexture(CameraDevice camera, std::unique_ptr<CameraSource> source)
    : camera_(std::move(camera)), source_(std::move(source)),
      texture_(std::make_shared<Texture>(std::make_shared<Image>(), "camera", "")) {}

void CameraTexture::play() {
    if (playing_) return;
    playing_ = true;
    choice_ = CameraChoice::version();
    if (ownSource_ && !source_) source_ = openCameraSource(camera_);
    // The stall count starts here, and update() compares it with its `now`, so both need the same
    // clock.
    lastFrameAt_ = Time::unscaledTime();
    waitingTold_ = false;
    Log::info(concat("camera: showing ", camera_.name, " (", camera_.path, ")"));
}

void CameraTexture::stop() {
    if (!playing_) return;
    playing_ = false;
    // A device is let go at once; a given source stays for the next play().
    if (ownSource_) source_.reset();
}

// Takes the new version first, so one change is acted on once. With no camera, playing_ stays true
// and a later change can start one again. A given source is replaced too, and stop() then releases
// its successor.
void CameraTexture::followChoice() {
    choice_ = CameraChoice::version();
    const auto cameras = CameraDevices::available();
    if (cameras.empty()) {
        Log::info(concat("camera: the camera choice has no camera now; ", camera_.name, " stops, the picture stays"));
        source_.reset();
        return;
    }
    camera_ = cameras.front();
    ownSource_ = true;
    source_ = openCameraSource(camera_);
    lastFrameAt_ = Time::unscaledTime();
    waitingTold_ = false;
    Log::info(concat("camera: the camera choice changed; showing ", camera_.name, " (", camera_.path, ")"));
}

bool CameraTexture::update() { return update(Time::unscaledTime()); }

bool CameraTexture::update(double now) {
    if (!playing_) return false;
    if (CameraChoice::version() != choice_) followChoice();
    if (!source_) return false;
    if (!source_->latest(now, spare_)) {
        if (source_->live() && !waitingTold_ && now - lastFrameAt_ >= kStallSeconds) {
            waitingTold_ = true;
            Log::warning(concat("camera: no picture from ", camera_.name, " for ", kStallSeconds,
                                " s; the picture stays as it was"));
        }
        return false;
    }
    // Swapping avoids a copy: the old pixels become the buffer offered to the source next.
    std::swap(texture_->editPixels(), spare_);
    texture_->markDirty();
    ++frames_;
    lastFrameAt_ = now;
    waitingTold_ = false;
    return true;
}

} // namespace engine
