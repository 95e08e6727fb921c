/*
 * Converts stored JSON numbers to floating point, choosing the payload member by type, and finds
 * object members by key.
 */
#include "engine/scene/JsonDocument.h"

namespace engine {

double JsonValue::asDouble() const {
    switch (type_) {
    case Type::Integer: return static_cast<double>(payload_.integer);
    case Type::Unsigned: return static_cast<double>(payload_.unsignedInteger);
    case Type::Float: return payload_.number;
    // Anything but a number gives 0, so callers check isNumber() first to tell it from a real 0.
    default: return 0;
    }
}

float JsonValue::asFloat() const {
    switch (type_) {
    case Type::Integer: return static_cast<float>(payload_.integer);
    case Type::Unsigned: return static_cast<float>(payload_.unsignedInteger);
    case Type::Float: return static_cast<float>(payload_.number);
    default: return 0;
    }
}

const JsonValue* JsonValue::find(std::string_view wanted) const {
    if (!isObject()) return nullptr;
    // Scans from the front, so a repeated key yields its first member.
    for (std::size_t i = 0; i < size_; ++i)
        if (key(i) == wanted) return &value(i);
    return nullptr;
}

} // namespace engine
