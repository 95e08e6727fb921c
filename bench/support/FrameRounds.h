#pragma once
// What the frame benchmarks share: an offscreen software-renderer display, the time of one round
// of frames, and the median over rounds (rounds are interleaved by the caller, so the machine's
// moods hit every path alike).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/sdl/SdlDisplay.h"

namespace bench {

inline std::unique_ptr<engine::SdlDisplay> openOffscreen(int width, int height) {
    auto display = engine::SdlDisplay::open({true, width, height, "bench"});
    if (!display) {
        std::fprintf(stderr, "no offscreen display: %s\n", display.error().c_str());
        std::exit(1);
    }
    return std::move(display).value();
}

inline double millisecondsPerFrame(int frames, const std::function<void()>& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace bench
