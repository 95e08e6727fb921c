/*
 * Holds three process-wide requests that setters write and getters read back until reset()
 * restores the start-up values. The quit flag is atomic because it may be raised at any moment;
 * the other two are plain variables without a lock, so their callers must share a thread.
 */
#include "engine/platform/AppControl.h"

#include "engine/core/Log.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<bool> quit{false};
bool screenOn = false;
ScreenOrientation orientation = ScreenOrientation::Portrait;

} // namespace

std::string_view toString(ScreenOrientation value) {
    switch (value) {
    case ScreenOrientation::Portrait: return "portrait";
    case ScreenOrientation::PortraitUpsideDown: return "portrait upside down";
    case ScreenOrientation::LandscapeLeft: return "landscape left";
    case ScreenOrientation::LandscapeRight: return "landscape right";
    case ScreenOrientation::AutoRotation: return "auto rotation";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "portrait";
}

// Stores and does not log, since a signal handler may call it.
void AppControl::requestQuit() { quit.store(true); }
bool AppControl::quitRequested() { return quit.load(); }

void AppControl::setKeepScreenOn(bool on) {
    screenOn = on;
    Log::info(concat("app: keep screen on ", on ? "yes" : "no"));
}
bool AppControl::keepScreenOn() { return screenOn; }

void AppControl::setScreenOrientation(ScreenOrientation value) {
    orientation = value;
    Log::info(concat("app: screen orientation ", toString(value)));
}
ScreenOrientation AppControl::screenOrientation() { return orientation; }

void AppControl::reset() {
    quit.store(false);
    screenOn = false;
    orientation = ScreenOrientation::Portrait;
}

} // namespace engine
