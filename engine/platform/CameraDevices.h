#pragma once
// The device's cameras and the permission to use them. On the desktop a camera is a
// video4linux device, and no permission is asked of anyone.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/CameraChoice.h"

namespace engine {

// One camera the app may show: a device, or a file standing in for one (see CameraChoice).
struct CameraDevice {
    std::string name;   // what the device calls itself ("Integrated Camera"), or the file's name
    std::string path;   // "/dev/video0", or the picture or movie file (its full path)
    bool facesUser = true;
    CameraChoice::Kind kind = CameraChoice::Kind::Device;  // Device, Picture or Movie
};

class CameraDevices {
public:
    // Asks for the camera permission without waiting for the answer; on the desktop it is
    // granted at once (and logged).
    static bool requestPermission();
    static bool permissionGranted();

    // Paths of the video devices that exist ("/dev/video0" …), in number order; empty when there is none.
    static std::vector<std::string> list(const std::filesystem::path& deviceFolder = "/dev");

    // The nodes of `deviceFolder` that can stream video (V4L2 video capture; metadata and output
    // nodes are left out), in number order. V4L2 says nothing of where a camera faces, and a
    // desktop webcam looks at its user, so every one faces the user.
    static std::vector<CameraDevice> streaming(const std::filesystem::path& deviceFolder = "/dev");

    // The cameras as the camera choice has them: none, the one file or device it names, or
    // (by default) every device that can stream.
    static std::vector<CameraDevice> available();
};

} // namespace engine
