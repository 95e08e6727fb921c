#include "app/FrameLog.h"

#include "engine/media/CameraRecording.h"
#include "engine/platform/CameraChoice.h"
#include "engine/platform/CameraDevices.h"
#include "engine/platform/LateModule.h"
#include "engine/platform/ThreadClock.h"

namespace app {
namespace {

// Whether this run will read a camera device or record one: then the module of camera devices
// loads ahead too, so the first camera screen does not wait for its libraries. Runs on camera
// files or without a camera never load it (and a camera chosen later loads it when first opened).
bool usesCameraDevices() {
    if (!engine::CameraRecording::file().empty()) return true;
    for (const engine::CameraDevice& camera : engine::CameraDevices::available()) {
        if (engine::CameraChoice::parse(camera.path).kind == engine::CameraChoice::Kind::Device) return true;
    }
    return false;
}

void loadModulesAfterFirstFrame() {
    engine::LateModule::loadInBackground();
    engine::LateModule::loadInBackground(engine::LateModule::Which::WebClient);
    static bool camerasAsked = false;
    if (camerasAsked) return;
    camerasAsked = true;
    if (usesCameraDevices()) engine::LateModule::loadInBackground(engine::LateModule::Which::CameraDevices);
}

} // namespace

engine::Result<std::unique_ptr<FrameLog>> FrameLog::open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return engine::Failure{"cannot write the frame log " + path};
    std::fputs("# frame start-seconds milliseconds scene presented cpu-milliseconds present-milliseconds\n", file);
    return std::unique_ptr<FrameLog>(new FrameLog(file));
}

// open gives up on a null file before it constructs a log, so the close needs no check.
FrameLog::~FrameLog() { std::fclose(file_); }

void FrameLog::runFrame(engine::FrontEnd& front, engine::World& world) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const double cpuBefore = engine::thisThreadCpuSeconds();
    const std::uint64_t presentedBefore = front.framesPresented();
    front.runFrame(world);
    const bool presented = front.framesPresented() != presentedBefore;
    const double cpuMs = (engine::thisThreadCpuSeconds() - cpuBefore) * 1000.0;
    const Clock::time_point end = Clock::now();
    const double startSeconds = std::chrono::duration<double>(start.time_since_epoch()).count();
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    const std::string scene = world.activeSceneName();
    std::fprintf(file_, "%llu %.6f %.3f %s %d %.3f %.3f\n", static_cast<unsigned long long>(++frames_), startSeconds,
                 ms, scene.empty() ? "-" : scene.c_str(), presented ? 1 : 0, cpuMs, front.lastPresentMilliseconds());
    // Flushed each frame so a run that is killed (or crashes) still leaves its pacing behind.
    std::fflush(file_);
}

void runFrame(FrameLog* log, engine::FrontEnd& front, engine::World& world) {
    if (log) log->runFrame(front, world);
    else front.runFrame(world);
    loadModulesAfterFirstFrame();
}

} // namespace app
