#pragma once
// Keys given twice in one object, which a plain parser keeps or resolves silently. Each is one
// line, in file order: `duplicate key "name" in "objects"`, naming the key the object is the
// value of (or, for an object in a list, the list's key); at the top, only the key.
#include <string>
#include <vector>

#include "engine/scene/JsonDocument.h"

namespace engine {

std::vector<std::string> duplicateKeys(const JsonValue& root);

} // namespace engine
