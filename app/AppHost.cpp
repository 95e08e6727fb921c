#include "app/AppHost.h"

#include <filesystem>

namespace app {

bool AppHost::screenshot(const std::string& path, std::string& error) {
    const std::filesystem::path file(path);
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
