#pragma once
// Where movie files are: names in scene data and code ("AnimacaoABERTURA.mp4") are read from the
// content folder's Movies, always; an absolute path is refused like one that climbs out with "..".
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

std::filesystem::path moviesFolder();
// nullopt (and a log line) for an empty name, an absolute path or one that could leave the Movies folder.
std::optional<std::filesystem::path> resolveMoviePath(std::string_view name);

} // namespace engine
