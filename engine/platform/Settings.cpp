/*
 * Answers setting lookups from two sources: the process environment, read afresh at each lookup,
 * and one store in memory filled from a JSON file. The first lookup or set() loads the default
 * file, unless a load() or clear() came before it. Texts, numbers and booleans go into one map and
 * arrays into another, so get() does not see a key that the file gives as a list, nor list() one
 * given as a text.
 */
#include "engine/platform/Settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Store {
    bool loaded = false;
    std::map<std::string, std::string> values;
    std::map<std::string, std::vector<std::string>> lists;
};

Store& store() {
    static Store s;
    return s;
}

void ensureLoaded() {
    if (!store().loaded) Settings::loadDefault();
}

std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> out;
    std::string item;
    // The added comma closes the last item, so "a, b,,c" gives a, b and c. White space is dropped
    // even inside an item, and empty items are skipped.
    for (char c : text + ",") {
        if (c == ',') {
            if (!item.empty()) out.push_back(item);
            item.clear();
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            item += c;
        }
    }
    return out;
}

} // namespace

void Settings::load(const std::filesystem::path& file) {
    auto& s = store();
    // Set before the file is opened, so a missing or bad file is tried once and not again at every
    // lookup.
    s.loaded = true;
    s.values.clear();
    s.lists.clear();
    std::ifstream in(file);
    if (!in) {
        Log::warning(concat("settings: no file ", file.string()));
        return;
    }
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // tested below.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::error(concat("settings: ", file.string(), " is not a JSON object; no settings loaded"));
        return;
    }
    for (auto& [key, value] : json.items()) {
        if (value.is_string()) {
            s.values[key] = value.get<std::string>();
        } else if (value.is_array()) {
            auto& list = s.lists[key];
            for (auto& item : value)
                if (item.is_string()) list.push_back(item.get<std::string>());
        } else if (value.is_number() || value.is_boolean()) {
            // Kept as JSON text: 8080 becomes "8080" and true becomes "true".
            s.values[key] = value.dump();
        } else {
            Log::warning(concat("settings: ", key, " ignored (not a text, number or list)"));
        }
    }
}

void Settings::loadDefault() {
    const char* custom = std::getenv("MEADOW_SETTINGS");
    load(custom && *custom ? std::filesystem::path(custom) : std::filesystem::path(MEADOW_CONTENT_DIR) / "settings.json");
}

std::string Settings::environmentName(const std::string& key) {
    std::string name = "MEADOW_";
    for (char c : key) name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

std::string Settings::get(const std::string& key, const std::string& fallback) {
    ensureLoaded();
    // The environment wins over the file and over set(). An empty variable counts as unset, so it
    // cannot blank a value.
    if (const char* env = std::getenv(environmentName(key).c_str()); env && *env) return env;
    auto& values = store().values;
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

std::vector<std::string> Settings::list(const std::string& key) {
    ensureLoaded();
    if (const char* env = std::getenv(environmentName(key).c_str()); env && *env) return splitCommas(env);
    auto& lists = store().lists;
    auto it = lists.find(key);
    return it == lists.end() ? std::vector<std::string>{} : it->second;
}

void Settings::set(const std::string& key, const std::string& value) {
    ensureLoaded();
    store().values[key] = value;
}

void Settings::clear() {
    store().values.clear();
    store().lists.clear();
    // Marked as loaded so that the next lookup finds an empty store instead of reading the default
    // file.
    store().loaded = true;
}

} // namespace engine
