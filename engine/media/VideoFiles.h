#pragma once
// Where movie files are: names in scene data and code ("AnimacaoABERTURA.mp4") are read from the
// content folder's Movies; an absolute path (tests, tools) is taken as it is.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

std::filesystem::path moviesFolder();
// nullopt (and a log line) for an empty name or one that could leave the Movies folder.
std::optional<std::filesystem::path> resolveMoviePath(std::string_view name);

} // namespace engine
