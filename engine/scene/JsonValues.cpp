/*
 * Converts single JSON values to engine types and words the errors when they do not fit. The read
 * functions share one contract: they return "" on success and otherwise a message, and they write
 * `out` only on success, so a refused value leaves the field's old one in place. Messages are
 * built from describeJson, which shows the offending value through jsonText.
 */
#include "engine/scene/JsonValues.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string expected(std::string_view what, const JsonValue& value) {
    return concat("expected ", what, ", got ", describeJson(value));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#FF8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha left at 1 because only nine
// characters carry a fourth pair. The length is checked first: it is odd, so text[i + 2] always
// exists in the loop.
bool readHexColour(std::string_view text, Vec4& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text[i + 1]);
        const int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

template <int N, typename V>
std::string readNumbers(const JsonValue& value, V& out) {
    // Built once for each instantiation of the template and then reused.
    static const std::string what = concat("a list of ", N, " numbers");
    if (!value.isArray() || value.size() != N) return expected(what, value);
    V v{};
    for (int i = 0; i < N; ++i) {
        const JsonValue& x = value[static_cast<std::size_t>(i)];
        if (!x.isNumber()) return expected(what, value);
        v[i] = x.asFloat();
        // A number such as 1e39 fits a double but not a float, and would otherwise put an infinity
        // in the vector.
        if (!std::isfinite(v[i])) return concat("number ", jsonText(x), " is out of range");
    }
    // Filled in a local first, so a bad third number does not leave `out` half changed.
    out = v;
    return {};
}

} // namespace

// Written by nlohmann's serializer, so messages show numbers and strings as they always have.
std::string jsonText(const JsonValue& value) {
    switch (value.type()) {
    case JsonValue::Type::Bool: return value.asBool() ? "true" : "false";
    case JsonValue::Type::Integer: return std::to_string(value.asInt64());
    case JsonValue::Type::Unsigned: return std::to_string(value.asUint64());
    // The serializer writes 1.0 with its decimal point, so a message shows why it was not taken as
    // an integer.
    case JsonValue::Type::Float: return nlohmann::json(value.asDouble()).dump();
    case JsonValue::Type::String: return nlohmann::json(std::string(value.asString())).dump();
    case JsonValue::Type::Null: return "null";
    // Arrays and objects give an empty text; describeJson words those itself.
    default: return {};
    }
}

std::string describeJson(const JsonValue& value) {
    switch (value.type()) {
    case JsonValue::Type::Null: return "null";
    case JsonValue::Type::Bool: return concat("a bool (", jsonText(value), ")");
    case JsonValue::Type::Integer:
    case JsonValue::Type::Unsigned: return concat("an integer (", jsonText(value), ")");
    case JsonValue::Type::Float: return concat("a number (", jsonText(value), ")");
    case JsonValue::Type::String: {
        std::string text = jsonText(value);
        // The limit counts bytes, quotes and escapes included: 37 of them and the three dots make
        // 40 again.
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return concat("a string (", text, ")");
    }
    case JsonValue::Type::Array: return concat("a list of ", value.size());
    case JsonValue::Type::Object: return "an object";
    }
    // Reached only if the type is none of those listed above.
    return "something else";
}

std::string readBool(const JsonValue& value, bool& out) {
    if (!value.isBool()) return expected("true or false", value);
    out = value.asBool();
    return {};
}

std::string readInt(const JsonValue& value, int& out) {
    // Unsigned holds only values above the signed 64-bit range, far beyond an int.
    if (value.isUnsigned()) return concat("integer ", jsonText(value), " is out of range");
    if (value.isInteger()) {
        const auto i = value.asInt64();
        // Compared while still 64 bits wide: 2147483648 is refused, where a cast first would have
        // changed its value. A Float is not rounded, so 1.0 is refused as well.
        if (i < INT_MIN || i > INT_MAX) return concat("integer ", jsonText(value), " is out of range");
        out = static_cast<int>(i);
        return {};
    }
    return expected("an integer", value);
}

std::string readFloat(const JsonValue& value, float& out) {
    if (!value.isNumber()) return expected("a number", value);
    const float f = value.asFloat();
    if (!std::isfinite(f)) return concat("number ", jsonText(value), " is out of range");
    out = f;
    return {};
}

std::string readString(const JsonValue& value, std::string& out) {
    if (!value.isString()) return expected("a string", value);
    out = value.asString();
    return {};
}

std::string readVec(const JsonValue& value, Vec2& out) { return readNumbers<2>(value, out); }
std::string readVec(const JsonValue& value, Vec3& out) { return readNumbers<3>(value, out); }

// A string is tried only as a colour, and its error names the two colour forms. Anything else must
// be a list of four numbers, which are not limited to the range 0 to 1.
std::string readVec(const JsonValue& value, Vec4& out) {
    if (value.isString()) {
        if (readHexColour(value.asString(), out)) return {};
        return expected("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", value);
    }
    return readNumbers<4>(value, out);
}

// Returns copies in alphabetical order, so messages do not depend on the order in the file. A
// value that is not an object gives an empty result.
std::vector<std::string> unknownKeys(const JsonValue& object, std::initializer_list<std::string_view> allowed) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < object.size() && object.isObject(); ++i)
        if (std::find(allowed.begin(), allowed.end(), object.key(i)) == allowed.end()) out.emplace_back(object.key(i));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace engine
