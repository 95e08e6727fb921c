#include "engine/scene/JsonValues.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

using json = Json;

std::string expected(std::string_view what, const json& value) { return concat("expected ", what, ", got ", describeJson(value)); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readHexColour(const std::string& text, Vec4& out) {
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
std::string readNumbers(const json& value, V& out) {
    static const std::string what = concat("a list of ", N, " numbers");
    if (!value.is_array() || value.size() != N) return expected(what, value);
    V v{};
    for (int i = 0; i < N; ++i) {
        const json& x = value[static_cast<std::size_t>(i)];
        if (!x.is_number()) return expected(what, value);
        v[i] = x.get<float>();
        if (!std::isfinite(v[i])) return concat("number ", x.dump(), " is out of range");
    }
    out = v;
    return {};
}

} // namespace

std::string describeJson(const json& value) {
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return concat("a bool (", value.dump(), ")");
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return concat("an integer (", value.dump(), ")");
    case json::value_t::number_float: return concat("a number (", value.dump(), ")");
    case json::value_t::string: {
        std::string text = value.dump();
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return concat("a string (", text, ")");
    }
    case json::value_t::array: return concat("a list of ", value.size());
    case json::value_t::object: return "an object";
    default: return "something else";
    }
}

std::string readBool(const json& value, bool& out) {
    if (!value.is_boolean()) return expected("true or false", value);
    out = value.get<bool>();
    return {};
}

std::string readInt(const json& value, int& out) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return concat("integer ", value.dump(), " is out of range");
        out = static_cast<int>(u);
        return {};
    }
    if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return concat("integer ", value.dump(), " is out of range");
        out = static_cast<int>(i);
        return {};
    }
    return expected("an integer", value);
}

std::string readFloat(const json& value, float& out) {
    if (!value.is_number()) return expected("a number", value);
    const float f = value.get<float>();
    if (!std::isfinite(f)) return concat("number ", value.dump(), " is out of range");
    out = f;
    return {};
}

std::string readString(const json& value, std::string& out) {
    if (!value.is_string()) return expected("a string", value);
    out = value.get<std::string>();
    return {};
}

std::string readVec(const json& value, Vec2& out) { return readNumbers<2>(value, out); }
std::string readVec(const json& value, Vec3& out) { return readNumbers<3>(value, out); }

std::string readVec(const json& value, Vec4& out) {
    if (value.is_string()) {
        if (readHexColour(value.get_ref<const std::string&>(), out)) return {};
        return expected("a colour \"#RRGGBB\" or \"#RRGGBBAA\"", value);
    }
    return readNumbers<4>(value, out);
}

std::vector<std::string> unknownKeys(const json& object, std::initializer_list<std::string_view> allowed) {
    std::vector<std::string> out;
    if (!object.is_object()) return out;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) out.push_back(it.key());
    return out;
}

} // namespace engine
