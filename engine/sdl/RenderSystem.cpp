/*
 * Splits drawing a frame in two: render() builds the list and draws it, and endOfFrame() puts the
 * result on the screen. The flag drawn_ links them, so a frame that render() leaves early is not
 * presented. What was last drawn is kept in unchanged_, which decides whether the next list needs
 * drawing at all.
 */
#include "engine/sdl/RenderSystem.h"

#include <chrono>
#include <exception>

#include "engine/core/Log.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/HiddenDraws.h"
#include "engine/sdl/ScreenCapture.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlScratchMemory.h"

namespace engine {

RenderSystem::RenderSystem(SdlDisplay& display, SdlRenderer& renderer, ScreenCapture& capture)
    : display_(&display), renderer_(&renderer), capture_(&capture) {}

void RenderSystem::render(World& world) {
    if (!display_) return;
    // Comes before composing, so what a capture callback changes in the world can still show in
    // this frame.
    capture_->reportFinishedWrites();
    ++renders_;
    list_.clear();
    try {
        FrameComposer::compose(world, list_, display_->pixelSize());
    } catch (const std::exception& e) {
        // Draw what was composed; one faulty contributor must not stop the app.
        Log::error(concat("renderer: composing the frame failed: ", e.what()));
    }
    const Vec2 size = display_->pixelSize();
    dropHiddenDraws(list_, size);
    if (!capture_->pending() && unchanged_.matches(list_, size)) return;
    if (!capture_->pending() && waitForPictures()) return;
    renderer_->draw(list_);
    capture_->serve(renderer_->sdl());
    unchanged_.remember(list_, size);
    drawn_ = true;
}

bool RenderSystem::waitForPictures() {
    using Clock = std::chrono::steady_clock;
    // The first frame has no earlier one to keep on the screen.
    if (!renderer_->prefetch(list_) || presents_ == 0) {
        waitingSince_.reset();
        return false;
    }
    const auto now = Clock::now();
    if (!waitingSince_) waitingSince_ = now;
    // Timed from the first frame held back: if that was at 0 ms, a frame at 240 ms is still
    // skipped and one at 250 ms is drawn.
    if (now - *waitingSince_ < kLongestPictureWait) return true;
    waitingSince_.reset();
    return false;
}

void RenderSystem::endOfFrame(World&) {
    sdlScratchBlocks().endFrame();
    presentedLast_ = false;
    presentMs_ = 0;
    if (!display_ || !drawn_) return;
    drawn_ = false;
    const auto began = std::chrono::steady_clock::now();
    display_->present();
    presentMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    presentedLast_ = true;
    ++presents_;
}

void RenderSystem::detach() {
    // A null display_ makes render() and endOfFrame() return before they use any of these
    // pointers.
    display_ = nullptr;
    renderer_ = nullptr;
    capture_ = nullptr;
}

} // namespace engine
