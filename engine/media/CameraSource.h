#pragma once
// Where a live camera picture gets its frames: a camera device (read on its own thread), a still
// picture, or a movie played in a loop. The main thread asks for the newest frame and never waits.
#include <memory>
#include <string>

#include "engine/media/Image.h"
#include "engine/platform/CameraDevices.h"

namespace engine {

class CameraSource {
public:
    virtual ~CameraSource() = default;
    // Puts the newest frame not handed out yet into `into` (RGBA8, row 0 at the top) and gives
    // true; false, with `into` left alone, when there is none. `now` is in seconds of the clock
    // the caller runs on. What `into` held may be kept as a buffer for a later frame.
    virtual bool latest(double now, Image& into) = 0;
    // A still picture gives its one frame and then nothing; the others keep coming.
    virtual bool live() const { return true; }
};

// Opens the source for `camera`: a picture, a movie or a device, by the path's kind. Nullptr,
// with one log line, when it cannot (a missing device, a damaged file).
std::unique_ptr<CameraSource> openCameraSource(const CameraDevice& camera);

std::unique_ptr<CameraSource> openPictureSource(const std::string& path);
std::unique_ptr<CameraSource> openMovieSource(const std::string& path);
// How movies opened from now on play as cameras: in step with the caller (the default: the
// virtual clock, every run the same frames) or decoded ahead on a thread of their own, as a
// device is read (a real clock: the frame that takes a picture does not decode it).
void setMovieCamerasDecodeAhead(bool ahead);
// Devices are read in the engine's late module (engine/platform/LateModule.h): without it none opens.
std::unique_ptr<CameraSource> openDeviceSource(const std::string& path);
using DeviceSourceOpener = std::unique_ptr<CameraSource>(const std::string& path);
// The device reader gives itself here as the module loads.
void provideDeviceSourceOpener(DeviceSourceOpener* opener);

} // namespace engine
