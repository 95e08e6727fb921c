#pragma once
// What the app asks of the device around it: to quit, to keep the screen on, to hold an
// orientation. Stored here and logged; the front end (main loop, window) reads and applies them.
#include <string_view>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

std::string_view toString(ScreenOrientation orientation);

class AppControl {
public:
    // The main loop ends the run after the frame in which this was asked. Safe from a signal handler.
    static void requestQuit();
    static bool quitRequested();

    static void setKeepScreenOn(bool on);
    static bool keepScreenOn();

    static void setScreenOrientation(ScreenOrientation orientation);
    static ScreenOrientation screenOrientation();

    // Back to the start-up values (no quit, screen may sleep, portrait), for a new run in this process.
    static void reset();
};

} // namespace engine
