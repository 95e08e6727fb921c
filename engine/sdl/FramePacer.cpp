#include "engine/sdl/FramePacer.h"

#include <SDL_timer.h>

#include <algorithm>
#include <cmath>

namespace engine {

FramePacer::FramePacer(bool virtualClock, int fps) : virtual_(virtualClock), clock_(std::min(fps, 1000)) {}

double FramePacer::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

double FramePacer::beginFrame() {
    if (virtual_) return frameSeconds();
    const double t = now();
    const double dt = started_ ? t - frameStart_ : frameSeconds();
    started_ = true;
    frameStart_ = t;
    return dt;
}

void FramePacer::endFrame(bool vsyncPaces) {
    if (virtual_ || !started_) return;
    // With vsync the display sets the pace; half a frame is only a floor, so a faster display
    // is not held back to every other refresh.
    const double budget = vsyncPaces ? frameSeconds() * 0.5 : frameSeconds();
    const double left = budget - (now() - frameStart_);
    const auto ms = static_cast<Uint32>(std::floor(left * 1000.0));
    if (left > 0 && ms >= 1) SDL_Delay(ms);
}

} // namespace engine
