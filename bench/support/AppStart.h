#pragma once
// What a benchmark that opens shipped scenes sets up first, as the app does: a quiet log, the
// silent audio driver, the real fonts, and the input's screen.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/media/AudioDevice.h"
#include "engine/sdl/TtfTextRasterizer.h"

namespace bench {

inline void startLikeTheApp(engine::Vec2 screen) {
    engine::Log::setSink(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioDevice::init();
    auto text = engine::TtfTextRasterizer::create();
    if (!text) {
        std::fprintf(stderr, "no fonts\n");
        std::exit(1);
    }
    engine::TextRasterizer::setCurrent(text);
    engine::InputFeed::reset();
    engine::InputFeed::setScreenSize(screen);
}

} // namespace bench
