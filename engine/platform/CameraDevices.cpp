/*
 * Keeps a process-wide permission flag, false until requested, and lists the video entries of a
 * device folder. Listing does not consult the flag.
 */
#include "engine/platform/CameraDevices.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
bool granted = false;
}

bool CameraDevices::requestPermission() {
    Log::info("camera: permission requested; granted on the desktop");
    granted = true;
    return true;
}

bool CameraDevices::permissionGranted() { return granted; }

std::vector<std::string> CameraDevices::list(const std::filesystem::path& deviceFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing or unreadable folder ends the loop through ec rather than throwing, and names
    // found so far are kept.
    for (std::filesystem::directory_iterator it(deviceFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Kept apart from ec, so one entry whose type cannot be read does not stop the scan.
        std::error_code typeError;
        if (name.starts_with("video") && !it->is_directory(typeError)) names.push_back(it->path().string());
    }
    // Shorter first, so video2 comes before video10.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

} // namespace engine
