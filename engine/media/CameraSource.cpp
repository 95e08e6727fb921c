#include "engine/media/CameraSource.h"

#include "engine/media/CameraRecording.h"
#include "engine/platform/CameraChoice.h"

namespace engine {

std::unique_ptr<CameraSource> openCameraSource(const CameraDevice& camera) {
    switch (CameraChoice::parse(camera.path).kind) {
    case CameraChoice::Kind::Picture: return CameraRecording::wrap(openPictureSource(camera.path));
    case CameraChoice::Kind::Movie: return CameraRecording::wrap(openMovieSource(camera.path));
    default: return CameraRecording::wrap(openDeviceSource(camera.path));
    }
}

} // namespace engine
