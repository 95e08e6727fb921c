#pragma once
// Plain values out of JSON, as scene files write them. Each reader gives "" when it read the
// value, else what it expected and what it found ("expected an integer, got a string \"3\"").
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/JsonDocument.h"

namespace engine {

// "null", "a bool (true)", "an integer (3)", "a number (2.5)", "a string (\"x\")", "a list of 2", "an object".
std::string describeJson(const JsonValue& value);
// A bool, number or string as JSON writes it: true, 3, 2.5, 1e+39, "a \"b\"".
std::string jsonText(const JsonValue& value);

std::string readBool(const JsonValue& value, bool& out);
std::string readInt(const JsonValue& value, int& out);
// Any JSON number, integers included.
std::string readFloat(const JsonValue& value, float& out);
std::string readString(const JsonValue& value, std::string& out);
std::string readVec(const JsonValue& value, Vec2& out);
std::string readVec(const JsonValue& value, Vec3& out);
// [r, g, b, a] (0..1 for colours) or "#RRGGBB" / "#RRGGBBAA".
std::string readVec(const JsonValue& value, Vec4& out);

// The keys of a JSON object that are not among the allowed ones, in sorted order.
std::vector<std::string> unknownKeys(const JsonValue& object, std::initializer_list<std::string_view> allowed);

} // namespace engine
