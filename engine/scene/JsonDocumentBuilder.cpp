/*
 * Turns a flat run of events into a tree stored in large blocks. Each event becomes a JsonValue
 * that add() either parks in pending_ or, with no container open, stores as the root. Closing a
 * container copies its run of entries out of pending_ into one contiguous piece of a block and
 * feeds the container back through add() as a single value of its parent. Strings are copied into
 * character blocks of their own, so the caller's views need to last only for the call.
 */
#include "engine/scene/JsonDocumentBuilder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

// Later blocks, when the first ones are full.
constexpr std::size_t kMinValueBlock = 4096;
constexpr std::size_t kMinCharacterBlock = 64 * 1024;

} // namespace

// Scene files hold a value (or key) per six to twenty characters; blocks double after the first.
// No string is longer unescaped than written, so the text's length holds every character.
JsonDocumentBuilder::JsonDocumentBuilder(std::size_t textSize) : nextBlock_(std::max(textSize / 6, kMinValueBlock)) {
    auto block = std::make_unique_for_overwrite<char[]>(std::max(textSize, kMinCharacterBlock));
    characters_ = block.get();
    charactersLeft_ = std::max(textSize, kMinCharacterBlock);
    document_.characters_.push_back(std::move(block));
    pending_.reserve(1024);
}

// Hands out `count` slots in a row, unset until the caller writes them. When the current block is
// too short its leftover slots are abandoned, since a container's items may not straddle two
// blocks. Blocks handed out earlier never move, so pointers into them hold.
JsonValue* JsonDocumentBuilder::place(std::size_t count) {
    if (count > valuesLeft_) {
        const std::size_t size = std::max(count, nextBlock_);
        auto block = std::unique_ptr<JsonValue[]>(new JsonValue[size]);
        values_ = block.get();
        valuesLeft_ = size;
        document_.values_.push_back(std::move(block));
        nextBlock_ = std::max(size, kMinValueBlock) * 2;
    }
    JsonValue* at = values_;
    values_ += count;
    valuesLeft_ -= count;
    return at;
}

JsonValue JsonDocumentBuilder::text(JsonValue::Type type, std::string_view s) {
    if (s.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("JSON string too long");
    if (s.size() > charactersLeft_) {
        const std::size_t size = std::max(s.size(), kMinCharacterBlock);
        auto block = std::make_unique_for_overwrite<char[]>(size);
        characters_ = block.get();
        charactersLeft_ = size;
        document_.characters_.push_back(std::move(block));
    }
    // An empty view may have a null data pointer, which memcpy does not allow even for zero bytes.
    if (!s.empty()) std::memcpy(characters_, s.data(), s.size());
    JsonValue v{};
    v.type_ = type;
    v.payload_.chars = characters_;
    v.size_ = static_cast<std::uint32_t>(s.size());
    characters_ += s.size();
    charactersLeft_ -= s.size();
    return v;
}

void JsonDocumentBuilder::add(const JsonValue& v) {
    if (!open_.empty()) {
        pending_.push_back(v);
        return;
    }
    JsonValue* root = place(1);
    *root = v;
    document_.root_ = root;
}

void JsonDocumentBuilder::null() { add(JsonValue{}); }

void JsonDocumentBuilder::boolean(bool b) {
    JsonValue v{};
    v.type_ = JsonValue::Type::Bool;
    v.payload_.boolean = b;
    add(v);
}

void JsonDocumentBuilder::integer(std::int64_t i) {
    JsonValue v{};
    v.type_ = JsonValue::Type::Integer;
    v.payload_.integer = i;
    add(v);
}

// Whatever fits a signed 64-bit integer is stored as Integer, so Unsigned marks only larger
// values. readInt relies on that to refuse Unsigned without looking at the number.
void JsonDocumentBuilder::unsignedInteger(std::uint64_t u) {
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        integer(static_cast<std::int64_t>(u));
        return;
    }
    JsonValue v{};
    v.type_ = JsonValue::Type::Unsigned;
    v.payload_.unsignedInteger = u;
    add(v);
}

void JsonDocumentBuilder::number(double d) {
    JsonValue v{};
    v.type_ = JsonValue::Type::Float;
    v.payload_.number = d;
    add(v);
}

void JsonDocumentBuilder::string(std::string_view s) { add(text(JsonValue::Type::String, s)); }

// Goes straight to pending_ and not through add(), so an object must be open. Keys and values then
// alternate there, which end() counts on.
void JsonDocumentBuilder::key(std::string_view k) { pending_.push_back(text(JsonValue::Type::String, k)); }

void JsonDocumentBuilder::beginArray() { open_.push_back({JsonValue::Type::Array, pending_.size()}); }

void JsonDocumentBuilder::beginObject() { open_.push_back({JsonValue::Type::Object, pending_.size()}); }

// For {"a": 1, "b": [2, 3]} the array opens at index 3, after "a", 1 and "b". Its end moves two
// values out, cuts pending_ back to 3 and adds the array as the fourth entry. The object's end
// then finds 4 entries and records a size of 2 members.
void JsonDocumentBuilder::end() {
    if (open_.empty()) throw std::logic_error("JSON end without a begin");
    const Open o = open_.back();
    // Popped before add(v) below, so that the container lands in its parent or, if it was the
    // outermost, becomes the root.
    open_.pop_back();
    const std::size_t count = pending_.size() - o.first;
    if (count > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("JSON container too large");
    JsonValue v{};
    v.type_ = o.type;
    v.size_ = static_cast<std::uint32_t>(o.type == JsonValue::Type::Object ? count / 2 : count);
    if (count > 0) {
        JsonValue* items = place(count);
        std::copy(pending_.begin() + static_cast<std::ptrdiff_t>(o.first), pending_.end(), items);
        v.payload_.items = items;
    }
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(o.first), pending_.end());
    add(v);
}

JsonDocument JsonDocumentBuilder::finish() {
    if (!open_.empty() || !document_.root_) throw std::logic_error("JSON document not complete");
    return std::move(document_);
}

} // namespace engine
