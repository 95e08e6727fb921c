#pragma once
// The device's cameras and the permission to use them. On the desktop a camera is a
// video4linux device, and no permission is asked of anyone.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class CameraDevices {
public:
    // Asks for the camera permission without waiting for the answer; on the desktop it is
    // granted at once (and logged).
    static bool requestPermission();
    static bool permissionGranted();

    // Paths of the video devices that exist ("/dev/video0" …), in number order; empty when there is none.
    static std::vector<std::string> list(const std::filesystem::path& deviceFolder = "/dev");
};

} // namespace engine
