/*
 * Turns a source text into a kind and path, and holds the process-wide choice that wins over the
 * "camera" setting. Each call of current() parses afresh, so a changed choice shows at the next
 * call.
 */
#include "engine/platform/CameraChoice.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>

#include "engine/platform/Settings.h"

namespace engine {
namespace {

std::mutex mutex;
std::string chosen;
std::atomic<std::uint64_t> changes{0};

constexpr std::array kMovieExtensions = {".mp4", ".webm", ".mkv", ".mov", ".avi", ".ogv", ".m4v"};

std::string lowerExtension(std::string_view text) {
    std::string extension = std::filesystem::path(text).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

// Judges by the text alone and opens nothing: "A.PNG" is a Picture, "/dev/video0" has no known
// extension and becomes a Device, and so does "None", as "none" must match exactly.
CameraChoice::Source CameraChoice::parse(std::string_view text) {
    if (text.empty()) return {Kind::Default, {}};
    if (text == "none") return {Kind::None, {}};
    const std::string extension = lowerExtension(text);
    if (extension == ".png") return {Kind::Picture, std::string(text)};
    if (std::find(kMovieExtensions.begin(), kMovieExtensions.end(), extension) != kMovieExtensions.end())
        return {Kind::Movie, std::string(text)};
    return {Kind::Device, std::string(text)};
}

CameraChoice::Source CameraChoice::current() {
    std::string text;
    {
        std::lock_guard lock(mutex);
        text = chosen;
    }
    return parse(text.empty() ? Settings::get("camera") : text);
}

void CameraChoice::set(std::string text) {
    {
        std::lock_guard lock(mutex);
        chosen = std::move(text);
    }
    // Counted after the text is stored, so whoever sees the new version also finds the new text.
    ++changes;
}

std::uint64_t CameraChoice::version() { return changes.load(); }

} // namespace engine
