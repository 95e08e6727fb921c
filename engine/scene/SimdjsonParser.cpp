#include "engine/scene/SimdjsonParser.h"

#include <simdjson.h>

#include "engine/scene/JsonDocumentBuilder.h"

namespace engine {
namespace {

static_assert(kJsonPadding >= simdjson::SIMDJSON_PADDING);

// Depth is at most simdjson's limit (1024), so the recursion is too.
void feed(simdjson::dom::element e, JsonDocumentBuilder& out) {
    using Type = simdjson::dom::element_type;
    switch (e.type()) {
    case Type::ARRAY: {
        // Held by name: a range-for over the temporary result would outlive it.
        const simdjson::dom::array array = e.get_array().value_unsafe();
        out.beginArray();
        for (simdjson::dom::element x : array) feed(x, out);
        out.end();
        return;
    }
    case Type::OBJECT: {
        const simdjson::dom::object object = e.get_object().value_unsafe();
        out.beginObject();
        for (simdjson::dom::key_value_pair member : object) {
            out.key(member.key);
            feed(member.value, out);
        }
        out.end();
        return;
    }
    case Type::INT64: out.integer(e.get_int64().value_unsafe()); return;
    case Type::UINT64: out.unsignedInteger(e.get_uint64().value_unsafe()); return;
    case Type::DOUBLE: out.number(e.get_double().value_unsafe()); return;
    case Type::STRING: out.string(e.get_string().value_unsafe()); return;
    case Type::BOOL: out.boolean(e.get_bool().value_unsafe()); return;
    case Type::NULL_VALUE: out.null(); return;
    }
}

} // namespace

std::optional<JsonDocument> parseWithSimdjson(std::string_view text, bool padded) {
    // A parser of its own each time: the document is copied out, and its buffers go with it.
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size(), !padded).get(root) != simdjson::SUCCESS) return std::nullopt;
    JsonDocumentBuilder builder(text.size());
    feed(root, builder);
    return builder.finish();
}

} // namespace engine
