#include "engine/scene/JsonFile.h"

#include <deque>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

using json = Json;

// Builds the document from the parser's events, as nlohmann's own builder does, and also refuses
// a key given twice in one object (which a plain parse would resolve to the last silently).
class StrictBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit StrictBuilder(json& root) : root_(root) {}

    bool null() override { return add(nullptr) != nullptr; }
    bool boolean(bool v) override { return add(v) != nullptr; }
    bool number_integer(number_integer_t v) override { return add(v) != nullptr; }
    bool number_unsigned(number_unsigned_t v) override { return add(v) != nullptr; }
    bool number_float(number_float_t v, const string_t&) override { return add(v) != nullptr; }
    bool string(string_t& v) override { return add(std::move(v)) != nullptr; }
    bool binary(binary_t& v) override { return add(json::binary(std::move(v))) != nullptr; }
    bool start_object(std::size_t) override { return open(json::value_t::object); }
    bool start_array(std::size_t) override { return open(json::value_t::array); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        auto& members = open_.back().value->get_ref<json::object_t&>();
        auto [it, inserted] = members.emplace(std::move(k), nullptr);
        if (inserted) {
            slot_ = &it->second;
            lastKey_ = &it->first;
            return true;
        }
        const std::string* owner = open_.back().name;
        duplicates_.push_back(owner ? concat("duplicate key \"", it->first, "\" in \"", *owner, "\"")
                                    : concat("duplicate key \"", it->first, "\""));
        // The second value is read into a spare slot and dropped.
        slot_ = &spare_.emplace_back();
        lastKey_ = &it->first;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 2, column 5: ..." without the tag.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        error_ = std::move(what);
        return false;
    }

    const std::string& error() const { return error_; }
    const std::vector<std::string>& duplicates() const { return duplicates_; }

private:
    struct Open {
        json* value;
        const std::string* name;  // the key it is the value of, or its list's; for messages
    };

    // Puts a value where the parse is: the root, the end of the open list or the last key's slot.
    template <typename V>
    json* add(V&& v) {
        if (open_.empty()) {
            root_ = json(std::forward<V>(v));
            return &root_;
        }
        json& top = *open_.back().value;
        if (top.is_array()) {
            auto& elements = top.get_ref<json::array_t&>();
            elements.emplace_back(std::forward<V>(v));
            return &elements.back();
        }
        *slot_ = json(std::forward<V>(v));
        return slot_;
    }
    bool open(json::value_t type) {
        const std::string* name = open_.empty() || open_.back().value->is_object() ? lastKey_ : open_.back().name;
        open_.push_back({add(type), name});
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    json& root_;
    std::vector<Open> open_;
    json* slot_ = nullptr;
    const std::string* lastKey_ = nullptr;
    std::deque<json> spare_;
    std::vector<std::string> duplicates_;
    std::string error_;
};

} // namespace

std::optional<json> parseJson(std::string_view text, LoadErrors& errors) {
    json document;
    StrictBuilder builder(document);
    bool parsed = false;
    try {
        parsed = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false);
    } catch (const json::exception& e) {
        errors.add(concat("not valid JSON: ", e.what()));
        return std::nullopt;
    }
    if (!parsed) {
        errors.add(concat("not valid JSON: ", builder.error()));
        return std::nullopt;
    }
    if (!builder.duplicates().empty()) {
        for (const auto& d : builder.duplicates()) errors.add(d);
        return std::nullopt;
    }
    return std::optional<json>(std::move(document));
}

std::optional<json> readJsonFile(const std::filesystem::path& file, LoadErrors& errors) {
    std::error_code ec;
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
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        errors.add("cannot read the file");
        return std::nullopt;
    }
    return parseJson(text, errors);
}

} // namespace engine
