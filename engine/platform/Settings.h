#pragma once
// Settings of a deployment (school hosts, the store page, probe sites, extra trusted certificate):
// read from a JSON settings file of plain keys, each overridable by an environment variable named
// MEADOW_ + the key in upper case with dots as underscores ("schoolHost.Brelo" → MEADOW_SCHOOLHOST_BRELO).
// The file is content/settings.json unless $MEADOW_SETTINGS names another.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Settings {
public:
    // Loads the file (a missing or bad file gives a log line and no values).
    static void load(const std::filesystem::path& file);
    static void loadDefault();
    static std::string get(const std::string& key, const std::string& fallback = "");
    // A list value: a JSON array in the file, or a comma-separated environment variable.
    static std::vector<std::string> list(const std::string& key);
    static void set(const std::string& key, const std::string& value);  // for tests and the command line
    static std::string environmentName(const std::string& key);
    static void clear();
};

} // namespace engine
