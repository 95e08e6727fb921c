#include "app/AppHost.h"

#include <cstdlib>
#include <filesystem>

namespace app {

bool AppHost::screenshot(const std::string& path, std::string& error) {
    std::filesystem::path file(path);
    // Relative paths land in $MEADOW_SCREENSHOT_DIR when set (tests keep their output there).
    if (const char* dir = std::getenv("MEADOW_SCREENSHOT_DIR"); dir && *dir && file.is_relative())
        file = std::filesystem::path(dir) / file;
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    bool done = false;
    bool ok = false;
    front_.requestCapture(file, [&](const engine::CaptureResult& result) {
        done = true;
        ok = result.ok;
        error = result.error;
    });
    front_.runFrame(world_);
    if (!done) error = "the frame was not rendered";
    return done && ok;
}

} // namespace app
