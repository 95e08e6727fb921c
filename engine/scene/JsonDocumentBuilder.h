#pragma once
// Makes a JsonDocument from a parser's events, in file order: values, keys, and the begin and
// end of arrays and objects. A container's values wait on a stack until it ends, then move into
// the document's blocks side by side, so the document needs a handful of allocations, not one
// per value. It checks nothing: the parser feeding it has.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/JsonDocument.h"

namespace engine {

class JsonDocumentBuilder {
public:
    // `textSize`, the length of the parsed text, sizes the first blocks.
    explicit JsonDocumentBuilder(std::size_t textSize);

    void null();
    void boolean(bool b);
    void integer(std::int64_t i);
    void unsignedInteger(std::uint64_t u);
    void number(double d);
    void string(std::string_view s);
    // Before each member's value.
    void key(std::string_view k);
    void beginArray();
    void beginObject();
    // Ends the innermost open array or object.
    void end();

    // The document, once exactly one value is complete at the top.
    JsonDocument finish();

private:
    void add(const JsonValue& v);
    JsonValue text(JsonValue::Type type, std::string_view s);
    JsonValue* place(std::size_t count);

    JsonDocument document_;
    std::vector<JsonValue> pending_;  // values of the open containers, the innermost's last
    struct Open {
        JsonValue::Type type;
        std::size_t first;  // its first value in pending_
    };
    std::vector<Open> open_;
    // Free room in the newest blocks.
    JsonValue* values_ = nullptr;
    std::size_t valuesLeft_ = 0;
    std::size_t nextBlock_;
    char* characters_ = nullptr;
    std::size_t charactersLeft_ = 0;
};

} // namespace engine
