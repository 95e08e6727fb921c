#pragma once
// Reads a scene, template or build-list file: whole, as strict JSON (no comments), refusing
// duplicate keys, which a plain parser would silently resolve to the last one.
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/scene/Json.h"

#include "engine/scene/LoadErrors.h"

namespace engine {

// Larger files are not read at all.
inline constexpr std::uintmax_t kMaxSceneFileBytes = 64u * 1024u * 1024u;

// nullopt with the reason in `errors` when the file is missing, too large or not valid JSON.
std::optional<Json> readJsonFile(const std::filesystem::path& file, LoadErrors& errors);
std::optional<Json> parseJson(std::string_view text, LoadErrors& errors);

} // namespace engine
