#pragma once
// This frame's input: one pointer (mouse or the first finger), all touches for two-finger
// gestures, typed text and keys. Positions are screen pixels, origin bottom-left.
// The front end (or the automation driver) feeds events through InputFeed; whoever runs the loop
// calls InputFeed::beginFrame() once just before World::frame(), and components read the Input
// facade during the frame. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int id = 0;
    Vec2 position;
    Vec2 delta;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // The id the held mouse has among the touches.
    static constexpr int kMouseTouchId = -1;

    static Vec2 pointerPosition();
    static bool pointerHeld();            // down now
    static bool pointerPressedThisFrame();
    static bool pointerReleasedThisFrame();
    static int touchCount();              // 1 for a held mouse; all fingers on a touch screen
    static Touch touch(int index);
    static bool multiTouchEnabled();
    static void setMultiTouchEnabled(bool enabled);
    static const std::string& textTyped();            // UTF-8 typed this frame
    static bool keyPressedThisFrame(const std::string& key);  // SDL key names: "Return", "Backspace", "Escape" …
    // How often the key was pressed this frame (a driver may send two Backspaces in one frame).
    static int keyPressCount(const std::string& key);
    static Vec2 screenSize();
};

// Written by the front end or the driver; the frame's input is settled with beginFrame().
class InputFeed {
public:
    static void setScreenSize(Vec2 size);  // takes effect at once
    static void pointerDown(Vec2 position);
    static void pointerMove(Vec2 position);
    static void pointerUp(Vec2 position);
    static void touchDown(int id, Vec2 position);
    static void touchMove(int id, Vec2 position);
    static void touchUp(int id, Vec2 position);
    static void text(const std::string& utf8);
    static void key(const std::string& name);
    // Moves the queued events into this frame's state, in the order they came
    // (called once at the start of each frame).
    static void beginFrame();
    // While blocked (a full-screen movie plays) no press, move, text or key gets through; lifts
    // still do, so a finger held when the block began is not left down.
    static void setBlocked(bool blocked);
    static bool blocked();
    // Forgets everything: queued events, held pointer and fingers, the screen size, and turns
    // multi-touch back on.
    static void reset();
};

} // namespace engine
