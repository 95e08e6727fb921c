/*
 * Feeds the events of nlohmann's SAX parser into a JsonDocumentBuilder, so the document is built
 * without a nlohmann json value in between. Events passes them on and returns true to continue; on
 * a parse error it keeps the message and returns false, which parseWithNlohmann() turns into a
 * Failure.
 */
#include "engine/scene/NlohmannParser.h"

#include <nlohmann/json.hpp>

#include "engine/scene/JsonDocumentBuilder.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Passes the parser's events on to the builder and keeps the parser's message.
class Events final : public nlohmann::json_sax<json> {
public:
    explicit Events(JsonDocumentBuilder& out) : out_(out) {}

    bool null() override {
        out_.null();
        return true;
    }
    bool boolean(bool v) override {
        out_.boolean(v);
        return true;
    }
    bool number_integer(number_integer_t v) override {
        out_.integer(v);
        return true;
    }
    // The parser reports whole numbers without a minus sign here and negative ones through
    // number_integer: 3 arrives here, -3 above.
    bool number_unsigned(number_unsigned_t v) override {
        out_.unsignedInteger(v);
        return true;
    }
    bool number_float(number_float_t v, const string_t&) override {
        out_.number(v);
        return true;
    }
    bool string(string_t& v) override {
        out_.string(v);
        return true;
    }
    bool binary(binary_t&) override { return false; }  // not in JSON text
    bool start_object(std::size_t) override {
        out_.beginObject();
        return true;
    }
    bool start_array(std::size_t) override {
        out_.beginArray();
        return true;
    }
    bool end_object() override {
        out_.end();
        return true;
    }
    bool end_array() override {
        out_.end();
        return true;
    }
    bool key(string_t& k) override {
        out_.key(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // In the example below the closing bracket is at index 31, so 33 characters go and the
        // text starts at "parse error". Testing just the start of the tag covers the library's
        // other kinds of exception too.
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 2, column 5: ..." without the tag.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        error_ = std::move(what);
        return false;
    }

    const std::string& error() const { return error_; }

private:
    JsonDocumentBuilder& out_;
    std::string error_;
};

} // namespace

Result<JsonDocument> parseWithNlohmann(std::string_view text) {
    JsonDocumentBuilder builder(text.size());
    Events events(builder);
    try {
        // The true makes anything after the first value an error, and the false does the same for
        // comments.
        if (!json::sax_parse(text.begin(), text.end(), &events, json::input_format_t::json, true, false))
            return Failure{events.error()};
        return builder.finish();
    } catch (const std::exception& e) {
        // An exception becomes a Failure as well, so callers have one kind of error to handle.
        return Failure{e.what()};
    }
}

} // namespace engine
