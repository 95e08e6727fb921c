#pragma once
// Where camera pictures come from: the command line's --camera, the driver's "camera" command, or
// else the deployment setting "camera" ($MEADOW_CAMERA). A source is "none" (no camera at all),
// a device path, a still picture (.png) or a movie played in a loop; empty means the first device
// that can stream, else none. Every text is resolved where it comes in, once: its kind, and for a
// relative picture or movie its full path, found from the working folder, else in the content
// folder ("Camera/pupil.png"). The camera feed (media/CameraFeed.h) follows a change.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class CameraChoice {
public:
    enum class Kind { Default, None, Device, Picture, Movie };
    struct Source {
        Kind kind = Kind::Default;
        std::string path;  // the device or file

        friend bool operator==(const Source&, const Source&) = default;
    };

    // The kind a text names, its path as written.
    static Source parse(std::string_view text);
    // The same with a relative file looked up as above; a file found nowhere keeps its text
    // (opening it says what is wrong).
    static Source resolve(std::string_view text);
    // The chosen source: the one set here, else the setting.
    static Source current();
    // Set by the command line or the driver; an empty text goes back to the setting.
    static void set(std::string_view text);
    // Changes each time set() is called, so the camera feed can notice.
    static std::uint64_t version();
};

} // namespace engine
