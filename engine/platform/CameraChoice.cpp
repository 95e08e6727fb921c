/*
 * Turns a camera text into a kind and a path, and answers which source holds now. Text given to
 * set() is resolved at once and overrides the setting; without it, current() reads the setting and
 * reuses the last resolution while its text is unchanged. One mutex guards both, while a separate
 * atomic counter lets a reader poll for set() calls without locking.
 */
#include "engine/platform/CameraChoice.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <optional>

#include "engine/platform/Resources.h"
#include "engine/platform/Settings.h"

namespace engine {
namespace {

std::mutex mutex;
std::optional<CameraChoice::Source> chosen;  // guarded by mutex
// The setting's text and what it resolved to, so it is looked up once per text.
std::string settingText;                     // guarded by mutex
CameraChoice::Source settingSource;          // guarded by mutex
bool settingResolved = false;                // guarded by mutex
std::atomic<std::uint64_t> changes{0};

constexpr std::array kMovieExtensions = {".mp4", ".webm", ".mkv", ".mov", ".avi", ".ogv", ".m4v"};

// Lower-cased so that "Clip.MP4" gives ".mp4" and matches the table; a name without a dot gives an
// empty string.
std::string lowerExtension(std::string_view text) {
    std::string extension = std::filesystem::path(text).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

CameraChoice::Source CameraChoice::parse(std::string_view text) {
    if (text.empty()) return {Kind::Default, {}};
    if (text == "none") return {Kind::None, {}};
    const std::string extension = lowerExtension(text);
    if (extension == ".png") return {Kind::Picture, std::string(text)};
    if (std::find(kMovieExtensions.begin(), kMovieExtensions.end(), extension) != kMovieExtensions.end())
        return {Kind::Movie, std::string(text)};
    // Whatever has no known extension counts as a device, so "/dev/video0" lands here, and so does
    // a mistyped file name.
    return {Kind::Device, std::string(text)};
}

CameraChoice::Source CameraChoice::resolve(std::string_view text) {
    Source source = parse(text);
    if (source.kind != Kind::Picture && source.kind != Kind::Movie) return source;
    const std::filesystem::path path(source.path);
    if (path.is_absolute()) return source;
    // With an error code, exists() answers false on failure instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        source.path = std::filesystem::absolute(path, ec).lexically_normal().string();
        return source;
    }
    const auto inContent = Resources::contentFolder() / path;
    if (std::filesystem::exists(inContent, ec)) source.path = inContent.lexically_normal().string();
    return source;
}

CameraChoice::Source CameraChoice::current() {
    std::lock_guard lock(mutex);
    if (chosen) return *chosen;
    std::string text = Settings::get("camera");
    // The flag is needed because settingText starts empty, so an unset setting would otherwise
    // look already resolved.
    if (!settingResolved || text != settingText) {
        settingSource = resolve(text);
        settingText = std::move(text);
        settingResolved = true;
    }
    return settingSource;
}

void CameraChoice::set(std::string_view text) {
    {
        std::lock_guard lock(mutex);
        if (text.empty())
            chosen.reset();
        else
            chosen = resolve(text);
    }
    // Raised after the new choice is stored, so whoever sees the new number also gets the new
    // source from current().
    ++changes;
}

std::uint64_t CameraChoice::version() { return changes.load(); }

} // namespace engine
