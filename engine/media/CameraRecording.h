#pragma once
// Records what the camera gives into a movie, so a session with a real camera can be replayed
// later as a test (`--camera` the file). Set before a camera opens: every camera source opened
// while it is set writes its frames, the first to the file, later ones beside it ("name-2.mp4" …).
#include <memory>
#include <string>

#include "engine/media/CameraSource.h"

namespace engine {

class CameraRecording {
public:
    static void setFile(std::string path);
    static const std::string& file();
    // The source itself, or the source wrapped so its frames are also written.
    // (The writing is done in the engine's late module; without it nothing is recorded, with a log line.)
    static std::unique_ptr<CameraSource> wrap(std::unique_ptr<CameraSource> source);

    using Recorder = std::unique_ptr<CameraSource>(std::unique_ptr<CameraSource> source, const std::string& path);
    // The movie writer gives itself here as the module loads.
    static void provideRecorder(Recorder* recorder);

    static constexpr double kFramesPerSecond = 30;
};

} // namespace engine
