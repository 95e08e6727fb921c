/*
 * Finds cameras by scanning a device folder for nodes named video* and asking each through V4L2
 * whether it captures. available() lets CameraChoice decide: the default runs that scan, while a
 * chosen device, picture or movie becomes a single entry that is not probed. The permission is a
 * flag for the whole process, and the listing does not consult it.
 */
#include "engine/platform/CameraDevices.h"

#include "engine/core/Log.h"
#include "engine/platform/CameraChoice.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace engine {
namespace {
bool granted = false;

// The card name of a node that captures video, or nothing.
std::optional<std::string> captureCard(const std::string& path) {
    // A node that can't be opened, for want of rights say, is passed over like one that isn't a
    // camera.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    v4l2_capability caps{};
    const bool queried = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0;
    ::close(fd);
    if (!queried) return std::nullopt;
    // A device with several nodes says what this node does in device_caps.
    const std::uint32_t node = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    // A webcam may offer video0 for pictures and video1 for metadata. The device-wide capabilities
    // name capture for both, so testing those would list the camera twice.
    if (!(node & (V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_VIDEO_CAPTURE_MPLANE))) return std::nullopt;
    const char* card = reinterpret_cast<const char*>(caps.card);
    // The card field is a fixed-size array, so the length is bounded in case no terminator is
    // found in it.
    return std::string(card, strnlen(card, sizeof caps.card));
}

} // namespace

bool CameraDevices::requestPermission() {
    Log::info("camera: permission requested; granted on the desktop");
    granted = true;
    return true;
}

bool CameraDevices::permissionGranted() { return granted; }

std::vector<std::string> CameraDevices::list(const std::filesystem::path& deviceFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With error codes instead of exceptions, a missing folder gives an empty list, and an error
    // midway keeps the names found so far.
    for (std::filesystem::directory_iterator it(deviceFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (name.starts_with("video") && !it->is_directory(typeError)) names.push_back(it->path().string());
    }
    // Shorter first, so video2 comes before video10.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

std::vector<CameraDevice> CameraDevices::streaming(const std::filesystem::path& deviceFolder) {
    std::vector<CameraDevice> cameras;
    // Nodes that don't capture drop out here; one with an empty card name goes by its path.
    for (const std::string& path : list(deviceFolder))
        if (auto card = captureCard(path)) cameras.push_back({card->empty() ? path : *card, path, true});
    return cameras;
}

std::vector<CameraDevice> CameraDevices::available() {
    const CameraChoice::Source source = CameraChoice::current();
    switch (source.kind) {
    case CameraChoice::Kind::None: return {};
    case CameraChoice::Kind::Default: return streaming();
    case CameraChoice::Kind::Device: return {{source.path, source.path, true, source.kind}};
    case CameraChoice::Kind::Picture:
    case CameraChoice::Kind::Movie:
        // The shown name is the last part of the path: /clips/walk.mp4 appears as walk.mp4.
        return {{std::filesystem::path(source.path).filename().string(), source.path, true, source.kind}};
    }
    return {};
}

} // namespace engine
