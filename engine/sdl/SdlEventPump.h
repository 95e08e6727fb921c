#pragma once
// Moves SDL's queued events into InputFeed, in the engine's terms: the left mouse button as the
// pointer and every finger as a touch (Input makes the first one down the pointer), in screen
// pixels with the origin at the bottom-left; typed text; key names (SDL_GetKeyName: "Return",
// "Backspace", "Escape" …; a held key repeats as the system repeats it); the screen size after a
// resize; and a quit request (window closed), passed on to AppControl.
//
// Coordinates: SDL gives the mouse in window points from the top-left and fingers as 0..1 of the
// window. A point lands on pixel (x, y) from the top-left, which is (x, height - 1 - y) here, so
// both axes run 0 .. size - 1 over the screen's pixels.
#include <SDL_events.h>

#include <functional>
#include <map>
#include <utility>

#include "engine/core/Math.h"

namespace engine {

struct ScreenSpace {
    Vec2 pixels;  // drawable size
    Vec2 points;  // window size in mouse units
};

class SdlEventPump {
public:
    // `measure` tells the current screen space; it is asked again after every resize.
    explicit SdlEventPump(std::function<ScreenSpace()> measure);

    // Drains SDL's queue into InputFeed; returns how many events were read.
    int pump();
    // Translates one event (pump() calls this for each).
    void handle(const SDL_Event& event);

    const ScreenSpace& space() const { return space_; }
    // Whether the window was exposed, shown or resized since the last call: what it showed
    // must be drawn again.
    bool takeExposed() { return std::exchange(exposed_, false); }

private:
    Vec2 fromMouse(int x, int y) const;
    Vec2 fromFinger(float x, float y) const;
    int touchId(SDL_FingerID finger, bool allocate);

    std::function<ScreenSpace()> measure_;
    ScreenSpace space_;
    // SDL's finger ids to small touch ids (0, 1, … lowest free first; the mouse is Input's -1).
    std::map<SDL_FingerID, int> fingers_;
    bool exposed_ = false;
};

} // namespace engine
