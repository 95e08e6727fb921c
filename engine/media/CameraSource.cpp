/*
 * Picks the opener by the camera's kind and passes what it gives through CameraRecording::wrap(),
 * so recording applies to each kind alike. Devices go through a function that the late module
 * provides, and its absence ends in a log line and nullptr.
 */
#include "engine/media/CameraSource.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/media/CameraRecording.h"
#include "engine/platform/LateModule.h"

namespace engine {
namespace {

constinit ModuleFunction<DeviceSourceOpener, LateModule::Which::CameraDevices> deviceOpener;

} // namespace

std::unique_ptr<CameraSource> openCameraSource(const CameraDevice& camera) {
    switch (camera.kind) {
    case CameraChoice::Kind::Picture: return CameraRecording::wrap(openPictureSource(camera.path));
    case CameraChoice::Kind::Movie: return CameraRecording::wrap(openMovieSource(camera.path));
    default: return CameraRecording::wrap(openDeviceSource(camera.path));
    }
}

std::unique_ptr<CameraSource> openDeviceSource(const std::string& path) {
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::warning(concat("camera: there is no device ", path, "; the picture stays as it was"));
        return nullptr;
    }
    if (DeviceSourceOpener* open = deviceOpener.get()) return open(path);
    Log::warning(concat("camera: ", path, " cannot be read without the engine's module; the picture stays as it was"));
    return nullptr;
}

void provideDeviceSourceOpener(DeviceSourceOpener* opener) { deviceOpener.provide(opener); }

} // namespace engine
