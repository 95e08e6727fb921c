#pragma once
// Parses JSON text with nlohmann's parser into a JsonDocument. Slower than simdjson, it takes
// the texts simdjson refuses: it reads those that are valid JSON all the same, and for the
// others says where and why ("parse error at line 2, column 5: syntax error while parsing
// object key - unexpected '}'; expected string literal"). Keys given twice are kept.
#include <string_view>

#include "engine/core/Result.h"
#include "engine/scene/JsonDocument.h"

namespace engine {

Result<JsonDocument> parseWithNlohmann(std::string_view text);

} // namespace engine
