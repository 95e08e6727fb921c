#include "app/FrameLog.h"

#include "engine/platform/LateModule.h"

namespace app {

std::unique_ptr<FrameLog> FrameLog::open(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = "cannot write the frame log " + path;
        return nullptr;
    }
    std::fputs("# frame start-seconds milliseconds scene presented\n", file);
    return std::unique_ptr<FrameLog>(new FrameLog(file));
}

FrameLog::~FrameLog() { std::fclose(file_); }

void FrameLog::runFrame(engine::FrontEnd& front, engine::World& world) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const std::uint64_t presentedBefore = front.framesPresented();
    front.runFrame(world);
    const bool presented = front.framesPresented() != presentedBefore;
    const Clock::time_point end = Clock::now();
    const double startSeconds = std::chrono::duration<double>(start.time_since_epoch()).count();
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    const std::string scene = world.activeSceneName();
    std::fprintf(file_, "%llu %.6f %.3f %s %d\n", static_cast<unsigned long long>(++frames_), startSeconds, ms,
                 scene.empty() ? "-" : scene.c_str(), presented ? 1 : 0);
    // Flushed each frame so a run that is killed (or crashes) still leaves its pacing behind.
    std::fflush(file_);
}

void runFrame(FrameLog* log, engine::FrontEnd& front, engine::World& world) {
    if (log) log->runFrame(front, world);
    else front.runFrame(world);
    engine::LateModule::loadInBackground();
}

} // namespace app
