#pragma once
// Reads a scene, template or build-list file: whole, as strict JSON (no comments), refusing
// duplicate keys, which a plain parser would silently resolve to the last one.
//
// simdjson parses the file; a file it refuses goes to nlohmann's parser, which reads it if it is
// valid JSON all the same and otherwise says where it is malformed (SimdjsonParser.h).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/scene/JsonDocument.h"
#include "engine/scene/LoadErrors.h"

namespace engine {

// Larger files are not read at all.
inline constexpr std::uintmax_t kMaxSceneFileBytes = 64u * 1024u * 1024u;

// nullopt with the reason in `errors` when the file is missing, too large or not valid JSON.
std::optional<JsonDocument> readJsonFile(const std::filesystem::path& file, LoadErrors& errors);
std::optional<JsonDocument> parseJson(std::string_view text, LoadErrors& errors);

} // namespace engine
