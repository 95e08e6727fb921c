#pragma once
// The JSON document type of scene files. (nlohmann's ordered_json would keep keys in file order,
// but it deep-copies members as objects grow, which made loading twice as slow.)
#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

} // namespace engine
