#pragma once
// The pictures a scene file's objects that start shown name (the "texture" and "sprite" fields of
// their enabled components), by resource path, read from the file without building the scene. A
// start decodes the first screen's pictures from these while its display opens. A file that
// cannot be read names none (the scene's build says why).
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

std::vector<std::string> shownPictures(const std::filesystem::path& sceneFile);

} // namespace engine
