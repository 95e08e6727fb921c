/*
 * Moves camera frames into a texture, either from a source it was given or from the shared feed,
 * which it joins in play() and leaves in stop(). update() takes a frame into spare_, copies it in
 * screen order into the texture and marks that for upload. When no frame comes it keeps the
 * picture and watches for a stall.
 */
#include "engine/media/CameraTexture.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/CameraFrameCopy.h"

namespace engine {

namespace {

std::shared_ptr<Texture> cameraPicture() {
    auto texture = std::make_shared<Texture>(std::make_shared<Image>(), "camera", "");
    texture->setPixelOrder(Texture::PixelOrder::Argb8888);
    return texture;
}

} // namespace

CameraTexture::CameraTexture(CameraDevice camera, View view)
    : camera_(std::move(camera)), view_(view), texture_(cameraPicture()) {}

CameraTexture::CameraTexture(CameraDevice camera, std::unique_ptr<CameraSource> source, View view)
    : camera_(std::move(camera)), view_(view), source_(std::move(source)), texture_(cameraPicture()) {}

void CameraTexture::play() {
    if (playing_) return;
    playing_ = true;
    if (!source_) {
        feed_ = CameraFeed::join(camera_);
        // Read after joining, so the turn that the join itself may cause is not taken for a change
        // of camera.
        turns_ = feed_->turns();
    }
    // The stall time runs from here, so a pause between stop() and play() does not count.
    lastFrameAt_ = Time::unscaledTime();
    waitingTold_ = false;
}

void CameraTexture::stop() {
    if (!playing_) return;
    playing_ = false;
    // The feed lets a device go once nobody reads it; a given source stays for the next play().
    feed_.reset();
}

bool CameraTexture::take(double now) {
    if (source_) return source_->latest(now, spare_);
    const bool got = feed_->latest(now, spare_);
    // Compared after latest(), which is where the feed follows the choice. The end of an opening
    // on a worker also counts as a turn, so the stall time starts afresh once the camera is open.
    if (feed_->turns() != turns_) {
        // The choice changed: another camera (or none), whose first frame is yet to come.
        turns_ = feed_->turns();
        if (feed_->opened()) camera_ = feed_->camera();
        lastFrameAt_ = now;
        waitingTold_ = false;
    }
    return got;
}

bool CameraTexture::live() const { return source_ ? source_->live() : feed_->opened() && feed_->live(); }

bool CameraTexture::update() { return update(Time::unscaledTime()); }

bool CameraTexture::update(double now) {
    // Without this check take() would use feed_, which is null when stopped.
    if (!playing_) return false;
    if (!take(now)) {
        // With the last frame at 10.0 the warning comes at the first update from 12.0 on, and not
        // again until a frame or a turn clears waitingTold_. A still picture is not live, so its
        // silence is no stall.
        if (live() && !waitingTold_ && now - lastFrameAt_ >= kStallSeconds) {
            waitingTold_ = true;
            Log::warning(concat("camera: no picture from ", camera_.name, " for ", kStallSeconds,
                                " s; the picture stays as it was"));
        }
        return false;
    }
    copyFrameForScreen(spare_, texture_->editPixels(), view_ == View::Mirrored);
    texture_->markDirty();
    texture_->markOpaque();
    ++frames_;
    lastFrameAt_ = now;
    waitingTold_ = false;
    return true;
}

} // namespace engine
