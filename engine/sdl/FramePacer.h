#pragma once
// The length of each frame and the wait between frames.
//
// Headless: a virtual clock, every frame exactly 1/fps seconds, no waiting at all (scripts run
// as fast as the machine allows). Windowed: real time between frames; vsync paces the frames,
// and SDL_Delay keeps a floor under the frame time so a loop whose present does not block
// (vsync off, window minimised) sleeps instead of spinning.
#include "engine/core/Time.h"

namespace engine {

class FramePacer {
public:
    FramePacer(bool virtualClock, int fps);

    // At the start of a frame: its delta time in seconds.
    double beginFrame();
    // At the end of a frame: sleeps what is left of its share of time. `vsyncPaces` says that
    // presenting waits for the display (then only a short floor applies).
    void endFrame(bool vsyncPaces);

    int fps() const { return clock_.fps(); }
    double frameSeconds() const { return clock_.frameSeconds(); }
    bool virtualClock() const { return virtual_; }

private:
    double now() const;

    bool virtual_;
    VirtualClock clock_;  // also the pace windowed: 1/fps is the frame budget
    bool started_ = false;
    double frameStart_ = 0;
};

} // namespace engine
