#pragma once
// The app's persistent key-value store, on SQLite. A key holds one value, an integer or a
// text; writing either kind replaces whatever the key held. Reading an absent key (or a key
// of the other kind) gives the caller's default: 0 and the empty text unless asked otherwise.
// Every write is on disk when it returns. A damaged file is moved aside and a fresh store
// starts with every key that could still be read from it; a store that cannot be opened or
// written keeps working in memory for the run, on what the file holds when it can be read.
// Copies of the app may share one file.
// Main thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStoreReplace.h"

struct sqlite3;

namespace engine {

class PreferenceStore {
public:
    static constexpr const char* kFileName = "preferences.sqlite";

    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The process-wide store; opened in DataFolder::current() on first call unless one was set.
    // Set it at start-up (or in a test's set-up): references taken earlier dangle after a swap.
    static PreferenceStore& current();
    static void setCurrent(std::unique_ptr<PreferenceStore> store);

    void setInt(std::string_view key, int value);
    int getInt(std::string_view key, int fallback = 0) const;
    void setString(std::string_view key, std::string_view value);
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // Every write is already durable; this only folds the write-ahead log into the file.
    void save();

    // False once the store runs in memory (the file could not be opened or written).
    bool isPersistent() const { return persistent_; }
    const std::filesystem::path& file() const { return file_; }

private:
    // Opens the file, or salvages it when damaged; failing that, the store runs in memory.
    void openFile();
    // Moves a damaged file aside with every key still readable from it in a fresh store in its
    // place. InMemory: no fresh store could be written; the store runs in memory on what was
    // kept, and the damaged file stays for the next start. Replaced: another copy of the app
    // salvaged the file meanwhile.
    enum class Salvage { Done, InMemory, Replaced };
    Salvage salvage(std::string_view reason);
    StoreFileIdentity opened_;  // the file the latest opening attempt read
    // Runs the store in memory for the rest of the run, on what the file holds when it can be read.
    void fallBackToMemory(std::string_view reason);
    void switchToMemory(std::string_view reason);
    // Runs one write (its own transaction) and returns SQLite's result; on a failure
    // the store moves to memory and runs it again there.
    void write(std::string_view what, const std::function<int(sqlite3*)>& run);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    bool persistent_ = false;
};

} // namespace engine
