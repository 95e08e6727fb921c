/*
 * Turns a file or a text into a JsonDocument, or into nullopt with the reason added to the errors.
 * Both entry points meet in parse(), which tries simdjson, falls back to nlohmann's parser and
 * then looks for duplicate keys in whichever document came out.
 */
#include "engine/scene/JsonFile.h"

#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/scene/JsonDuplicateKeys.h"
#include "engine/scene/NlohmannParser.h"
#include "engine/scene/SimdjsonParser.h"

namespace engine {
namespace {

std::optional<JsonDocument> parse(std::string_view text, bool padded, LoadErrors& errors) {
    std::optional<JsonDocument> document = parseWithSimdjson(text, padded);
    if (!document) {
        Result<JsonDocument> strict = parseWithNlohmann(text);
        if (!strict) {
            errors.add(concat("not valid JSON: ", strict.error()));
            return std::nullopt;
        }
        document = std::move(strict).value();
    }
    const std::vector<std::string> duplicates = duplicateKeys(document->root());
    if (!duplicates.empty()) {
        for (const auto& d : duplicates) errors.add(d);
        return std::nullopt;
    }
    return document;
}

} // namespace

// A caller's text has no promised room after it, so padded is false here; readJsonFile() allocates
// that room itself.
std::optional<JsonDocument> parseJson(std::string_view text, LoadErrors& errors) { return parse(text, false, errors); }

std::optional<JsonDocument> readJsonFile(const std::filesystem::path& file, LoadErrors& errors) {
    std::error_code ec;
    // The size is checked before the buffer is allocated; exactly 67108864 bytes still pass, one
    // more does not.
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        errors.add(concat("cannot read the file: ", ec.message()));
        return std::nullopt;
    }
    if (size > kMaxSceneFileBytes) {
        errors.add(concat("file of ", size, " bytes is too large"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    // Read with the padding the parser wants after the text, so it need not copy it.
    const auto length = static_cast<std::size_t>(size);
    std::string buffer(length + kJsonPadding, '\0');
    // read() also fails when fewer than length bytes arrive, so a file that shrank since its size
    // was taken is refused instead of parsed with zeros at its end.
    if (!in || !in.read(buffer.data(), static_cast<std::streamsize>(length))) {
        errors.add("cannot read the file");
        return std::nullopt;
    }
    return parse(std::string_view(buffer.data(), length), true, errors);
}

} // namespace engine
