/*
 * Runs the world's frames for the driver, one per call, and stamps frame() calls so that they can
 * be held to real time while a web request runs.
 */
#include "app/AppHost.h"

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/platform/WebClient.h"

namespace app {

void AppHost::frame() {
    // A zero time point means no frame has run yet, so there is nothing to wait from. At 60 fps
    // the period is 1/60 s, about 16.7 ms.
    if (engine::WebClient::current().runningCount() > 0 && lastFrame_ != std::chrono::steady_clock::time_point{}) {
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / front_.fps()));
        std::this_thread::sleep_until(lastFrame_ + period);
    }
    lastFrame_ = std::chrono::steady_clock::now();
    runFrame(frameLog_, front_, world_);
}

engine::Result<> AppHost::screenshot(const std::string& path, engine::WriteMode mode) {
    std::filesystem::path file(path);
    // Relative paths land in $MEADOW_SCREENSHOT_DIR when set (tests keep their output there).
    if (const char* dir = std::getenv("MEADOW_SCREENSHOT_DIR"); dir && *dir && file.is_relative())
        file = std::filesystem::path(dir) / file;
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    // Stays the answer if the frame ends without a capture. The callback writes here by reference,
    // so it has to run within runFrame, before this returns.
    engine::Result<> written = engine::Failure{"the frame was not rendered"};
    front_.requestCapture(file, [&](const engine::CaptureResult& result) {
        written = result.ok ? engine::Result<>() : engine::Failure{result.error};
    }, mode);
    runFrame(frameLog_, front_, world_);
    return written;
}

} // namespace app
