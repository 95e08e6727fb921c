#pragma once
// Reads what can still be read from a damaged preference store file into another store, row by
// row: a damaged page costs the rows on it, not the whole file. The damaged file is only read,
// from a copy in memory, so it stays exactly as it was. A header SQLite cannot use is mended in
// that copy, and a first page it cannot read is replaced by the one every store begins with;
// rows the table's tree no longer leads to are read off its leaf pages.
// (The Debian SQLite library has no recovery API of its own, hence the walk over row ids.)
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct sqlite3;

namespace engine {

struct PreferenceSalvage {
    std::int64_t kept = 0;                // keys now in the fresh store
    std::optional<std::int64_t> present;  // keys the damaged file held, when its key index could tell
    std::string problem;                  // what kept keys from being read or written, or empty
    bool writeFailed = false;             // nothing was kept: `into` could not be written
};

// Copies every readable key of `damagedFile` into the preferences table of `into` (one transaction).
PreferenceSalvage salvagePreferences(const std::filesystem::path& damagedFile, sqlite3* into);

} // namespace engine
