#include "engine/media/CameraSource.h"

#include "engine/platform/CameraChoice.h"

namespace engine {

std::unique_ptr<CameraSource> openCameraSource(const CameraDevice& camera) {
    switch (CameraChoice::parse(camera.path).kind) {
    case CameraChoice::Kind::Picture: return openPictureSource(camera.path);
    case CameraChoice::Kind::Movie: return openMovieSource(camera.path);
    default: return openDeviceSource(camera.path);
    }
}

} // namespace engine
