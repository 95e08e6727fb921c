#pragma once
// The app's own data folder: the preference store and the saved pictures live here.
// Files are addressed by a bare name inside the folder; a name that would reach outside
// it (a '/' or "..") is refused with a log line. Writes are whole or not at all.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataFolder {
public:
    // The folder is created on first use, not here.
    explicit DataFolder(std::filesystem::path root);

    // $MEADOW_DATA_DIR, else $XDG_DATA_HOME/meadow-steps, else ~/.local/share/meadow-steps.
    static std::filesystem::path defaultPath();

    // The process-wide folder; made from defaultPath() on first call unless one was set.
    // Set it at start-up (or in a test's set-up): references taken earlier dangle after a swap.
    static DataFolder& current();
    static void setCurrent(std::unique_ptr<DataFolder> folder);

    // The folder's path; creates the folder if it is missing.
    const std::filesystem::path& path() const;

    // Names of the regular files directly in the folder whose name matches the glob
    // ("*.png"), sorted by name. Hidden files (leading '.') only match a pattern that starts with '.'.
    std::vector<std::string> list(std::string_view pattern) const;

    bool exists(std::string_view name) const;
    // Deletes one file; false (with a log line) for an unsafe name or a failure; false, quietly, if absent.
    bool remove(std::string_view name) const;
    // The whole file, or nothing if it is absent, unreadable or the name is unsafe.
    std::optional<std::vector<std::uint8_t>> read(std::string_view name) const;
    // Writes the whole file beside its final name, syncs it, then renames it into place,
    // replacing an older file of that name. Readers see the old file or the new one, never a part.
    bool write(std::string_view name, std::span<const std::uint8_t> bytes) const;
    // Like write(), but never replaces a file: false if the name is taken (even by a racing writer).
    bool writeNew(std::string_view name, std::span<const std::uint8_t> bytes) const;

    // "stem.ext" if that is free, else "stem-2.ext", "stem-3.ext" …
    std::string uniqueName(std::string_view stem, std::string_view extension) const;

    // A bare file name: not empty, no '/', no "..", no NUL.
    static bool isSafeName(std::string_view name);

private:
    bool ensureCreated() const;
    bool writeBeside(std::string_view name, std::span<const std::uint8_t> bytes, bool replace) const;

    std::filesystem::path root_;
    mutable bool created_ = false;
};

} // namespace engine
