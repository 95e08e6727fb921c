#pragma once
// A parsed JSON file as the scene loader reads it: values in large blocks owned by the document,
// no allocation per value, object members in file order. Values are read-only and stay where
// they are for the document's life (the loader keeps pointers to them between its two passes).
// JsonDocumentBuilder makes one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class JsonValue {
public:
    enum class Type : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    // Integers that fit std::int64_t are Integer; larger ones, up to 2^64 - 1, are Unsigned.
    bool isInteger() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
    bool isUnsigned() const { return type_ == Type::Unsigned; }
    bool isFloat() const { return type_ == Type::Float; }
    bool isNumber() const { return isInteger() || isFloat(); }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    // Each for its own type only.
    bool asBool() const { return payload_.boolean; }
    std::int64_t asInt64() const { return payload_.integer; }
    std::uint64_t asUint64() const { return payload_.unsignedInteger; }
    std::string_view asString() const { return {payload_.chars, size_}; }
    // Any number, converted straight from how it was written (no detour through double).
    double asDouble() const;
    float asFloat() const;

    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const { return isArray() || isObject() ? size_ : 0; }
    // Array element i < size().
    const JsonValue& operator[](std::size_t i) const { return payload_.items[i]; }
    // Object member i < size(), in file order.
    std::string_view key(std::size_t i) const { return payload_.items[2 * i].asString(); }
    const JsonValue& value(std::size_t i) const { return payload_.items[2 * i + 1]; }
    // The first member with this key; nullptr when there is none or this is no object.
    const JsonValue* find(std::string_view key) const;

private:
    friend class JsonDocumentBuilder;

    // Trivial, so a block of values is allocated without being written; the builder sets each.
    JsonValue() = default;

    union Payload {
        bool boolean;
        std::int64_t integer;
        std::uint64_t unsignedInteger;
        double number;
        const char* chars;
        const JsonValue* items;  // arrays: the elements; objects: key, value, key, value …
    };

    Payload payload_;
    std::uint32_t size_;  // characters of a string, elements or members of a container
    Type type_;
};

class JsonDocument {
public:
    const JsonValue& root() const { return *root_; }

private:
    friend class JsonDocumentBuilder;

    const JsonValue* root_ = nullptr;
    std::vector<std::unique_ptr<JsonValue[]>> values_;
    std::vector<std::unique_ptr<char[]>> characters_;
};

} // namespace engine
