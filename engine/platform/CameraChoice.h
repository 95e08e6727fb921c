#pragma once
// Where camera pictures come from: the command line's --camera, the driver's "camera" command, or
// else the deployment setting "camera" ($MEADOW_CAMERA). A source is "none" (no camera at all),
// a device path, a still picture (.png) or a movie played in a loop; empty means the first device
// that can stream, else none. Live camera pictures follow a change at their next frame.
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
    };

    static Source parse(std::string_view text);
    // The chosen source: the one set here, else the setting.
    static Source current();
    // Set by the command line or the driver; an empty text goes back to the setting.
    static void set(std::string text);
    // Changes each time set() is called, so a running camera can notice.
    static std::uint64_t version();
};

} // namespace engine
