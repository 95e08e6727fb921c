/*
 * Checks the JSON reader from text to error message: valid text must read as nlohmann reads it,
 * while malformed text or repeated keys must give no document and leave their reasons in the error
 * list. Most cases are tables of text and expectation, walked in a loop that names the current
 * case in a failure. The LoadErrors passed in carries the file name that starts its lines, and the
 * loops make a fresh one per case so that errors never add up.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonFile.h"
#include "engine/scene/JsonValues.h"
#include "tests/support/ContentFolder.h"

using engine::JsonValue;
using nlohmann::json;

namespace {

// Our document as nlohmann's, to compare the two parsers' readings.
json toNlohmann(const JsonValue& v) {
    switch (v.type()) {
    case JsonValue::Type::Null: return nullptr;
    case JsonValue::Type::Bool: return v.asBool();
    case JsonValue::Type::Integer: return v.asInt64();
    case JsonValue::Type::Unsigned: return v.asUint64();
    case JsonValue::Type::Float: return v.asDouble();
    case JsonValue::Type::String: return std::string(v.asString());
    case JsonValue::Type::Array: {
        // An explicit empty array is needed because a default json is null, and null would not
        // equal the [] that nlohmann reads.
        json out = json::array();
        for (std::size_t i = 0; i < v.size(); ++i) out.push_back(toNlohmann(v[i]));
        return out;
    }
    case JsonValue::Type::Object: {
        json out = json::object();
        // nlohmann's default object sorts its keys, so file order is lost here and needs a check
        // of its own.
        for (std::size_t i = 0; i < v.size(); ++i) out[std::string(v.key(i))] = toNlohmann(v.value(i));
        return out;
    }
    }
    return nullptr;
}

std::string nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

std::string manyNumbers(int count) {
    std::string text = "[";
    // The digits cycle, so a count of 12 gives [0,1,2,3,4,5,6,7,8,9,0,1]. The comma goes before
    // all but the first number, and a count of 0 gives [].
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + std::to_string(i % 10);
    return text + "]";
}

} // namespace

// Whatever road a text takes (simdjson, or nlohmann for what simdjson leaves), it reads as
// nlohmann alone reads it, which is how scene files were always read.
TEST(JsonFile, ValidTextReadsAsNlohmannReadsIt) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"nested values", R"({"a": [1, -2, 2.5, true, false, null, "x"], "b": {"c": {}, "d": []}})"},
        {"escapes and unicode", R"(["olá", "\u00e9\n\t\"\\\/", "\ud834\udd1e", "a\u0000b"])"},
        {"integers at the 64-bit edges", "[0, -0, 9223372036854775807, -9223372036854775808, 18446744073709551615]"},
        {"integers past 64 bits", "[18446744073709551616, -9223372036854775809, 123456789012345678901234567890]"},
        {"floats", "[1.5e3, 1E2, 100.0, 0.1, 1e-400, -2.5e-3, 3.4028235e38]"},
        {"a byte-order mark", "\xef\xbb\xbf{\"a\": 1}"},
        {"nesting past simdjson's depth", nested(1500)},
        {"a scalar at the top", "  42\n"},
        {"more values than the first block holds", manyNumbers(200000)},
        {"a string longer than a block of text", "[\"" + std::string(200000, 'z') + "\"]"},
        {"members keep file order", R"({"z": 1, "a": 2, "m": 3})"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        engine::LoadErrors errors("t.json");
        const auto document = engine::parseJson(text, errors);
        ASSERT_TRUE(document) << errors.text();
        // json::parse throws on bad text, so this table must hold valid JSON. nlohmann compares
        // numbers by value across its signed, unsigned and float kinds, so a 1 held as signed here
        // equals its unsigned 1.
        EXPECT_EQ(toNlohmann(document->root()), json::parse(text));
    }
    engine::LoadErrors errors("t.json");
    const auto ordered = engine::parseJson(R"({"z": 1, "a": 2, "m": 3})", errors);
    ASSERT_TRUE(ordered);
    // A sorted object would put "a" first, so "z" at index 0 shows that file order is kept.
    EXPECT_EQ(ordered->root().key(0), "z");
    EXPECT_EQ(ordered->root().find("m")->asInt64(), 3);
    EXPECT_EQ(ordered->root().find("q"), nullptr);
}

TEST(JsonValues, DescriptionsShowValuesAsJsonWritesThem) {
    // A float keeps its point, so 100.0 is a number while -3 is an integer. Long strings are cut:
    // 50 x's keep the opening quote and 36 x's, then dots and no closing quote. A list counts its
    // direct elements, so [[], {}] is 2.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"2.5", "a number (2.5)"},
        {"100.0", "a number (100.0)"},
        {"1e39", "a number (1e+39)"},
        {"18446744073709551615", "an integer (18446744073709551615)"},
        {"-3", "an integer (-3)"},
        {"false", "a bool (false)"},
        {R"("say \"hi\"\u0001")", R"(a string ("say \"hi\"\u0001"))"},
        {"\"" + std::string(50, 'x') + "\"", "a string (\"" + std::string(36, 'x') + "...)"},
        {"[[], {}]", "a list of 2"},
        {"{}", "an object"},
        {"null", "null"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        engine::LoadErrors errors("t.json");
        const auto document = engine::parseJson(text, errors);
        ASSERT_TRUE(document) << errors.text();
        EXPECT_EQ(engine::describeJson(document->root()), expected);
    }
}

TEST(JsonFile, MalformedTextSaysWhereAndWhy) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{\"objects\": [1,]}", "parse error at line 1, column 16: syntax error while parsing value - unexpected ']'"},
        {"{\n  \"a\": 1,\n}", "parse error at line 3, column 1: syntax error while parsing object key - unexpected '}'"},
        {"{} x", "parse error at line 1, column 4: syntax error while parsing value - invalid literal"},
        {"", "parse error at line 1, column 1: syntax error while parsing value - unexpected end of input"},
        {R"(["\ud800"])", "surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF"},
        {"[\"\xff\"]", "invalid string: ill-formed UTF-8 byte"},
        {"[\"a\tb\"]", "invalid string: control character U+0009 (HT) must be escaped"},
        {"[1e400]", "number overflow parsing '1e400'"},
        {"[01]", "syntax error while parsing array - unexpected number literal; expected ']'"},
        {"{\"a\" 1}", "syntax error while parsing object separator - unexpected number literal; expected ':'"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        engine::LoadErrors errors("t.json");
        EXPECT_FALSE(engine::parseJson(text, errors));
        // Must end the test on failure, since lines()[0] below needs an entry; it also holds the
        // parser to one error per text.
        ASSERT_EQ(errors.count(), 1u);
        EXPECT_EQ(errors.lines()[0].rfind("t.json: not valid JSON: ", 0), 0u) << errors.lines()[0];
        EXPECT_NE(errors.lines()[0].find(expected), std::string::npos) << errors.lines()[0];
    }
}

TEST(JsonFile, EveryDuplicateKeyIsReportedInFileOrderWithItsOwner) {
    std::string wide = "{";
    // Writes k0 to k39 with a trailing comma, so the k7 added next is the one repeat, far from its
    // first use.
    for (int i = 0; i < 40; ++i) wide += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    wide += "\"k7\": 0}";
    // A repeat is reported where its key stands, before anything inside its value, so "x" comes
    // before "y" and both before the second "a". The owner is the nearest enclosing key, and lists
    // add none, so the repeated "k" belongs to "list" through two levels. The same key in two
    // separate objects is no repeat.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {R"({"a": 1, "b": {"x": 1, "x": {"y": 1, "y": 2}}, "a": 2, "list": [{"k": 1}, [{"k": 1, "k": 2}]]})",
         {"t.json: duplicate key \"x\" in \"b\"", "t.json: duplicate key \"y\" in \"x\"", "t.json: duplicate key \"a\"",
          "t.json: duplicate key \"k\" in \"list\""}},
        {"{\"wide\": " + wide + "}", {"t.json: duplicate key \"k7\" in \"wide\""}},
        // A byte-order mark sends the text to nlohmann's parser; the check is the same.
        {"\xef\xbb\xbf{\"a\": 1, \"a\": 1}", {"t.json: duplicate key \"a\""}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        engine::LoadErrors errors("t.json");
        EXPECT_FALSE(engine::parseJson(text, errors));
        EXPECT_EQ(errors.lines(), expected);
    }
}

// With more than one, error lines come in the same order whatever order the file has.
TEST(JsonValues, UnknownKeysComeSorted) {
    engine::LoadErrors errors("t.json");
    const auto document = engine::parseJson(R"({"z": 1, "name": 2, "b": 3, "a": 4})", errors);
    ASSERT_TRUE(document);
    EXPECT_EQ(engine::unknownKeys(document->root(), {"name"}), (std::vector<std::string>{"a", "b", "z"}));
}

TEST(JsonFile, FilesAreReadWholeAndAMissingOneIsNamed) {
    scenetest::ContentFolder content;
    content.write("a.json", R"({"name": "A", "values": [1, 2, 3]})");
    engine::LoadErrors errors("a.json");
    const auto document = engine::readJsonFile(content.path() / "a.json", errors);
    ASSERT_TRUE(document) << errors.text();
    EXPECT_EQ(document->root().find("name")->asString(), "A");
    EXPECT_EQ(document->root().find("values")->size(), 3u);

    // A separate list keeps this failure apart from the read that succeeded. The text after the
    // last colon is left open.
    engine::LoadErrors missing("b.json");
    EXPECT_FALSE(engine::readJsonFile(content.path() / "b.json", missing));
    EXPECT_NE(missing.text().find("b.json: cannot read the file: "), std::string::npos) << missing.text();
}
