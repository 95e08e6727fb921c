#pragma once
// Parses JSON text with simdjson, the fast road for scene files. It says only whether it could;
// a text it refuses goes to parseWithNlohmann (NlohmannParser.h), which reads what simdjson
// leaves to it (a byte-order mark, integers past 64 bits, nesting past 1024 levels) and says
// where and why the rest is malformed. Keys given twice are kept; see JsonDuplicateKeys.h.
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/scene/JsonDocument.h"

namespace engine {

// Bytes a text may be followed by in its buffer, for simdjson to read past the end unchecked.
inline constexpr std::size_t kJsonPadding = 64;

// `padded`: the kJsonPadding bytes after `text` belong to the same buffer (else it is copied).
std::optional<JsonDocument> parseWithSimdjson(std::string_view text, bool padded);

} // namespace engine
