#pragma once
// A finger's tap and drag through the input feed, one frame per step, for fixtures that run their
// own frames (the frame callback also starts the input frame).
#include <functional>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace testsupport {

inline void tap(const std::function<void()>& frame, engine::Vec2 at) {
    engine::InputFeed::pointerDown(at);
    frame();
    engine::InputFeed::pointerUp(at);
    frame();
}

// Press, move in `steps` frames, release at the end.
inline void drag(const std::function<void()>& frame, engine::Vec2 from, engine::Vec2 to, int steps) {
    engine::InputFeed::pointerDown(from);
    frame();
    for (int i = 1; i <= steps; ++i) {
        engine::InputFeed::pointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        frame();
    }
    engine::InputFeed::pointerUp(to);
    frame();
}

} // namespace testsupport
