/*
 * Turns a relative picture or movie name into a full path, trying the working folder before the
 * content folder, and returns other text unchanged.
 */
#include "app/CameraSource.h"

#include <filesystem>

#include "engine/platform/CameraChoice.h"
#include "engine/platform/Resources.h"

namespace app {

std::string resolveCameraSource(const std::string& text) {
    using Kind = engine::CameraChoice::Kind;
    const Kind kind = engine::CameraChoice::parse(text).kind;
    const std::filesystem::path path(text);
    if ((kind != Kind::Picture && kind != Kind::Movie) || path.is_absolute()) return text;
    std::error_code ec;
    // The error-code form makes a failed lookup count as not found instead of throwing.
    if (std::filesystem::exists(path, ec)) return std::filesystem::absolute(path, ec).string();
    const auto inContent = engine::Resources::contentFolder() / path;
    if (std::filesystem::exists(inContent, ec)) return inContent.string();
    return text;  // opening it will say what is wrong
}

} // namespace app
