#include "engine/sdl/RenderSystem.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/media/FrameComposer.h"
#include "engine/media/HiddenDraws.h"
#include "engine/sdl/ScreenCapture.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

RenderSystem::RenderSystem(SdlDisplay& display, SdlRenderer& renderer, ScreenCapture& capture)
    : display_(&display), renderer_(&renderer), capture_(&capture) {}

void RenderSystem::render(World& world) {
    if (!display_) return;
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
    renderer_->draw(list_);
    capture_->serve(renderer_->sdl());
    unchanged_.remember(list_, size);
    drawn_ = true;
}

void RenderSystem::endOfFrame(World&) {
    presentedLast_ = false;
    if (!display_ || !drawn_) return;
    drawn_ = false;
    display_->present();
    presentedLast_ = true;
    ++presents_;
}

void RenderSystem::detach() {
    display_ = nullptr;
    renderer_ = nullptr;
    capture_ = nullptr;
}

} // namespace engine
