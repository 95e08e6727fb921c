/*
 * Turns a movie name into a path under the content folder, rejecting bad names one check at a
 * time, each with its own log line, before anything is joined.
 */
#include "engine/media/VideoFiles.h"

#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

namespace engine {

std::filesystem::path moviesFolder() { return Resources::contentFolder() / "Movies"; }

std::optional<std::filesystem::path> resolveMoviePath(std::string_view name) {
    if (name.empty()) {
        Log::error("movie: no movie file named");
        return std::nullopt;
    }
    const std::filesystem::path given{std::string(name)};
    // Names come from scene data: an absolute path would open any file of the machine.
    if (given.is_absolute()) {
        Log::error(concat("movie: refusing the movie path '", name, "': it must be a name inside the Movies folder, not an absolute path"));
        return std::nullopt;
    }
    if (!Resources::isSafePath(name)) {
        Log::error(concat("movie: refusing the movie path '", name, "': it must stay inside the Movies folder"));
        return std::nullopt;
    }
    // The join relies on the absolute check above: operator/ drops its left side when the right is
    // absolute. "a.mp4" gives Movies/a.mp4 whether or not that file exists, so callers still
    // handle a failed open.
    return moviesFolder() / given;
}

} // namespace engine
