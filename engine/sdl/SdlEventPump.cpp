/*
 * Polls SDL events and hands them to InputFeed and AppControl, converting positions on the way.
 * space_ holds the scale for those conversions; it is measured at construction and again on a
 * resize, so events queued behind the resize already use the new size. fingers_ links a finger's
 * down, motion and up events through one small id. exposed_ stays set until takeExposed() collects
 * it, however many events raised it.
 */
#include "engine/sdl/SdlEventPump.h"

#include <SDL.h>

#include <algorithm>

#include "engine/platform/AppControl.h"
#include "engine/input/Input.h"

namespace engine {

SdlEventPump::SdlEventPump(std::function<ScreenSpace()> measure) : measure_(std::move(measure)) {
    // Calls the member, since the parameter has been moved from. This first measurement is kept
    // here and not sent to InputFeed.
    if (measure_) space_ = measure_();
}

int SdlEventPump::pump() {
    int count = 0;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        handle(event);
        ++count;
    }
    return count;
}

Vec2 SdlEventPump::fromMouse(int x, int y) const {
    // On a window of 800x600 points and 1600x1200 pixels both factors are 2, so mouse (10, 0)
    // becomes (20, 1199). A zero point size falls back to 1 rather than dividing by zero.
    const float sx = space_.points.x > 0 ? space_.pixels.x / space_.points.x : 1.0f;
    const float sy = space_.points.y > 0 ? space_.pixels.y / space_.points.y : 1.0f;
    return {static_cast<float>(x) * sx, space_.pixels.y - 1.0f - static_cast<float>(y) * sy};
}

Vec2 SdlEventPump::fromFinger(float x, float y) const {
    // Scaling by size - 1 keeps the far edge on the last pixel: at height 1200, y = 0 gives 1199
    // and y = 1 gives 0.
    return {x * (space_.pixels.x - 1.0f), (1.0f - y) * (space_.pixels.y - 1.0f)};
}

int SdlEventPump::touchId(SDL_FingerID finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // Takes the lowest id not in use: with 0, 1 and 2 down, lifting 1 lets the next finger have 1
    // again.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& entry) { return entry.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

void SdlEventPump::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        AppControl::requestQuit();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
            exposed_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
            // space_ must be refreshed before it is passed on, so InputFeed and the conversions
            // agree on the size.
            if (measure_) space_ = measure_();
            InputFeed::setScreenSize(space_.pixels);
        }
        break;
    // Touches SDL turned into mouse events (and the reverse) are not counted twice. Input makes
    // the mouse, or the first finger down, the pointer.
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID) InputFeed::pointerMove(fromMouse(e.motion.x, e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            const Vec2 at = fromMouse(e.button.x, e.button.y);
            e.type == SDL_MOUSEBUTTONDOWN ? InputFeed::pointerDown(at) : InputFeed::pointerUp(at);
        }
        break;
    case SDL_FINGERDOWN:
        // This is the one place that allocates an id; a repeated down for a known finger gets its
        // existing id back.
        InputFeed::touchDown(touchId(e.tfinger.fingerId, true), fromFinger(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        // A finger whose down event was not seen has no id, and its motion is dropped.
        if (const int id = touchId(e.tfinger.fingerId, false); id >= 0)
            InputFeed::touchMove(id, fromFinger(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (const int id = touchId(e.tfinger.fingerId, false); id >= 0) {
            InputFeed::touchUp(id, fromFinger(e.tfinger.x, e.tfinger.y));
            // Erased after touchUp so the id becomes free once the release has been reported.
            fingers_.erase(e.tfinger.fingerId);
        }
        break;
    case SDL_TEXTINPUT:
        if (e.text.text[0] != '\0') InputFeed::text(e.text.text);
        break;
    case SDL_KEYDOWN:
        // SDL returns an empty name for keys it has no name for; those are not reported.
        if (const char* name = SDL_GetKeyName(e.key.keysym.sym); name && *name) InputFeed::key(name);
        break;
    default:
        break;
    }
}

} // namespace engine
