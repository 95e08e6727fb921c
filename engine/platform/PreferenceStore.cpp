/*
 * Keeps integer and text preferences in one SQLite table, and carries on in memory when the file
 * cannot be used. Construction checks the file, moves a damaged one aside and salvages its keys
 * into a fresh one. Changes go through write, which on failure switches to a memory copy and
 * repeats the change there. persistent_ tells whether the file is in use; after a switch the store
 * does not go back to it.
 */
#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStoreSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

// Stored as user_version when the table is made. Raising it alone makes checkFile treat existing
// stores as damaged, so they would be moved aside.
constexpr int kSchemaVersion = 1;
// Compared word for word with what an existing file holds: anything else is not our store.
// STRICT with an ANY column keeps each value exactly as written, integer or text.
constexpr const char* kCreateTable =
    "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT";

std::unique_ptr<PreferenceStore>& currentStore() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

// Holds the first failure of prepare or bind and hands it on from step(), so callers need to check
// just that one result. Leaving the scope finalizes the statement.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

    // SQLITE_TRANSIENT has SQLite copy the text, so the view need not outlive this call.
    void bind(int index, std::string_view text) {
        // An empty view may have no data pointer, which SQLite would store as NULL.
        if (ok()) rc_ = sqlite3_bind_text64(stmt_, index, text.data() ? text.data() : "", text.size(),
                                            SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void bind(int index, int value) {
        if (ok()) rc_ = sqlite3_bind_int64(stmt_, index, value);
    }
    // SQLITE_ROW or SQLITE_DONE, or the failure.
    int step() { return ok() ? sqlite3_step(stmt_) : rc_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

int runOnce(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// sqlite3_errmsg speaks of the latest call on the connection, so describe a failure before using
// or closing db.
std::string describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db && text != sqlite3_errmsg(db)) text += concat(" (", sqlite3_errmsg(db), ")");
    return text;
}

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Damaged files are moved aside. Failed means the content could not be judged, for instance
// because of a lock, so the file stays where it is.
enum class Check { Good, Fresh, Damaged, Failed };
struct CheckResult {
    Check check;
    std::string reason;
};

// Reads only: nothing is written to a file that may not be ours.
CheckResult checkFile(sqlite3* db) {
    auto failure = [&](int rc) {
        return CheckResult{isDamage(rc) ? Check::Damaged : Check::Failed, describe(db, rc)};
    };
    {
        // A sound file gives the single row "ok"; otherwise the rows list problems, so the first
        // row decides.
        Statement integrity(db, "PRAGMA quick_check");
        int rc = integrity.step();
        if (rc != SQLITE_ROW) return failure(rc);
        auto first = reinterpret_cast<const char*>(sqlite3_column_text(integrity.get(), 0));
        if (!first || std::string_view(first) != "ok") return {Check::Damaged, "failed its integrity check"};
    }
    int version = 0;
    {
        Statement query(db, "PRAGMA user_version");
        int rc = query.step();
        if (rc != SQLITE_ROW) return failure(rc);
        version = sqlite3_column_int(query.get(), 0);
    }
    Statement schema(db, "SELECT name, sql FROM sqlite_schema");
    int objects = 0;
    bool ours = false;
    int rc;
    while ((rc = schema.step()) == SQLITE_ROW) {
        // Everything is counted, so our table beside someone else's does not pass as Good.
        ++objects;
        auto name = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0));
        auto sql = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 1));
        if (name && sql && std::string_view(name) == "preferences" && std::string_view(sql) == kCreateTable)
            ours = true;
    }
    if (rc != SQLITE_DONE) return failure(rc);
    // Both must be zero: a version without tables was set by something else.
    if (objects == 0 && version == 0) return {Check::Fresh, {}};
    // The table and the index SQLite makes for its primary key.
    if (version == kSchemaVersion && ours && objects == 2) return {Check::Good, {}};
    return {Check::Damaged, "holds tables that are not a preference store"};
}

// Table and version are committed together. A table left without its version would be taken for
// damage at the next start.
int createSchema(sqlite3* db) {
    std::string sql = concat("BEGIN IMMEDIATE; ", kCreateTable, "; PRAGMA user_version = ", kSchemaVersion,
                             "; COMMIT;");
    int rc = runOnce(db, sql.c_str());
    // sqlite3_exec stops at the first failing statement, so COMMIT was not reached and a
    // transaction may still be open.
    if (rc != SQLITE_OK) runOnce(db, "ROLLBACK");
    return rc;
}

// UTC keeps the names in time order across zone and daylight-saving changes.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

} // namespace

// A failed openFile may leave a connection in db_; switchToMemory tries to copy from it and then
// closes it.
PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
    if (!openFile()) switchToMemory(concat("cannot use ", file_.string()));
}

PreferenceStore::~PreferenceStore() { sqlite3_close_v2(db_); }

PreferenceStore& PreferenceStore::current() {
    auto& store = currentStore();
    // path() creates the folder first, as SQLite creates the file but not its folder.
    if (!store) store = std::make_unique<PreferenceStore>(DataFolder::current().path() / kFileName);
    return *store;
}

void PreferenceStore::setCurrent(std::unique_ptr<PreferenceStore> store) { currentStore() = std::move(store); }

// True means db_ is ready, be it on the file or in memory. The first round may move a damaged file
// aside, and the second then opens a fresh one; damage found twice ends in false.
bool PreferenceStore::openFile() {
    std::optional<std::filesystem::path> damaged;
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                                 nullptr);
        if (rc != SQLITE_OK) {
            Log::error(concat("preference store: cannot open ", file_.string(), ": ", describe(db_, rc)));
            return false;
        }
        // Another copy of the app holding the file briefly should not cost us the store.
        sqlite3_busy_timeout(db_, 1000);
        CheckResult result = checkFile(db_);
        if (result.check == Check::Damaged) {
            damaged = moveDamagedFileAside(result.reason);
            continue;
        }
        if (result.check == Check::Failed) {
            Log::error(concat("preference store: cannot read ", file_.string(), ": ", result.reason));
            return false;
        }
        if (sqlite3_db_readonly(db_, "main") == 1) {
            // Keep what the file holds; switchToMemory copies it over.
            switchToMemory(concat(file_.string(), " is read-only"));
            // The switch is already done; false would make the constructor do it again.
            return true;
        }
        // WAL with a full sync on every commit: a write that returned survives a crash.
        rc = runOnce(db_, "PRAGMA journal_mode = WAL");
        if (rc == SQLITE_OK) rc = runOnce(db_, "PRAGMA synchronous = FULL");
        if (rc == SQLITE_OK && result.check == Check::Fresh) rc = createSchema(db_);
        if (rc != SQLITE_OK) {
            Log::error(concat("preference store: cannot prepare ", file_.string(), ": ", describe(db_, rc)));
            return false;
        }
        persistent_ = true;
        // Salvage waits until the fresh database has its table.
        if (damaged) salvageFrom(*damaged);
        return true;
    }
    Log::error(concat("preference store: ", file_.string(), " is still unusable after starting afresh"));
    return false;
}

// The connection is closed before its file is renamed. The main file goes first: if that fails,
// its log and journal stay beside it, and nullopt tells openFile there is nothing to salvage from.
std::optional<std::filesystem::path> PreferenceStore::moveDamagedFileAside(std::string_view reason) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    const std::string base = file_.string() + ".damaged-" + timestamp();
    std::string aside = base;
    std::error_code ec;
    // A leftover "-wal" also makes a name taken, so the renames below do not overwrite an older
    // log. The tries run base, base-2, base-3.
    for (int n = 2; std::filesystem::exists(aside, ec) || std::filesystem::exists(aside + "-wal", ec); ++n)
        aside = concat(base, "-", n);
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::error(concat("preference store: ", file_.string(), " ", reason, "; cannot move it aside: ", ec.message()));
        return std::nullopt;
    }
    // A log or journal of the old file must not be replayed into the new one.
    for (const char* companion : {"-wal", "-journal"}) {
        std::filesystem::path from = file_.string() + companion;
        // The companion keeps its suffix on the new name, so SQLite still finds the log when the
        // damaged file is opened.
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, aside + companion, ec);
    }
    // This is just an index over the log, which SQLite rebuilds when needed.
    std::filesystem::remove(file_.string() + "-shm", ec);
    Log::warning(concat("preference store: ", file_.string(), " ", reason, "; moved it aside as ", aside,
                        " and started a fresh store"));
    return aside;
}

void PreferenceStore::salvageFrom(const std::filesystem::path& damaged) {
    const PreferenceSalvage salvage = salvagePreferences(damaged, db_);
    std::string lost = "an unknown number lost (its key index is damaged too)";
    // The count may come out below what was kept: present 5 and kept 7 gives "0 lost", not -2.
    if (salvage.present) lost = concat(std::max<std::int64_t>(0, *salvage.present - salvage.kept), " lost");
    std::string line = concat("preference store: kept ", salvage.kept, " keys of ", damaged.string(), ", ", lost);
    if (!salvage.problem.empty()) line += concat("; ", salvage.problem);
    // Info only when the count is known, nothing is lost and no problem was met; present 10 and
    // kept 8 is a warning.
    if (salvage.present && *salvage.present <= salvage.kept && salvage.problem.empty())
        Log::info(line);
    else
        Log::warning(line);
}

// The old connection stays open until the copy is finished, since it is the source, and only then
// gives way to the memory one.
void PreferenceStore::switchToMemory(std::string_view reason) {
    Log::error(concat("preference store: ", reason, "; preferences are kept in memory for this run"));
    sqlite3* memory = nullptr;
    sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool copied = false;
    if (db_) {
        // Carry over what the file holds so the run goes on where it was.
        if (sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db_, "main")) {
            // -1 copies all the pages in one step.
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            // finish stands left of && so that it runs even after a failed step; it releases the
            // backup.
            copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
        }
        if (!copied) {
            // A partial copy is dropped for an empty database.
            sqlite3_close_v2(memory);
            memory = nullptr;
            sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        }
    }
    if (!copied) createSchema(memory);
    sqlite3_close_v2(db_);
    db_ = memory;
    persistent_ = false;
}

// run gets the database as an argument because it may run twice, the second time on the memory
// database. SQLITE_DONE is the one success, as these statements return no rows.
void PreferenceStore::write(std::string_view what, const std::function<int(sqlite3*)>& run) {
    int rc = run(db_);
    if (rc == SQLITE_DONE) return;
    if (persistent_) {
        // The message is built before the switch closes the connection it describes.
        switchToMemory(concat("cannot ", what, " in ", file_.string(), ": ", describe(db_, rc)));
        rc = run(db_);
        if (rc == SQLITE_DONE) return;
    }
    // The change is not kept, and this line is the only sign, since the setters return nothing.
    Log::error(concat("preference store: cannot ", what, ": ", describe(db_, rc)));
}

void PreferenceStore::setInt(std::string_view key, int value) {
    write(concat("write '", key, "'"), [&](sqlite3* db) {
        // REPLACE overwrites a row of the same key whatever its type, so a text value becomes an
        // integer.
        Statement insert(db, "REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
        insert.bind(1, key);
        insert.bind(2, value);
        return insert.step();
    });
}

void PreferenceStore::setString(std::string_view key, std::string_view value) {
    write(concat("write '", key, "'"), [&](sqlite3* db) {
        Statement insert(db, "REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
        insert.bind(1, key);
        insert.bind(2, value);
        return insert.step();
    });
}

// A missing key, a text value or a number outside int, such as 3000000000, gives the fallback
// without a log line; only a failed query is logged.
int PreferenceStore::getInt(std::string_view key, int fallback) const {
    Statement query(db_, "SELECT value FROM preferences WHERE key = ?1");
    query.bind(1, key);
    int rc = query.step();
    if (rc == SQLITE_ROW && sqlite3_column_type(query.get(), 0) == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(query.get(), 0);
        if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
    } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        Log::error(concat("preference store: cannot read '", key, "': ", describe(db_, rc)));
    }
    return fallback;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
    Statement query(db_, "SELECT value FROM preferences WHERE key = ?1");
    query.bind(1, key);
    int rc = query.step();
    if (rc == SQLITE_ROW && sqlite3_column_type(query.get(), 0) == SQLITE_TEXT) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
        // The byte count keeps any NUL inside the text. The copy is made while the statement still
        // owns the text.
        return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(query.get(), 0)));
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::error(concat("preference store: cannot read '", key, "': ", describe(db_, rc)));
    return std::string(fallback);
}

// Any type counts, so this can be true while getInt gives its fallback for a text value.
bool PreferenceStore::hasKey(std::string_view key) const {
    Statement query(db_, "SELECT 1 FROM preferences WHERE key = ?1");
    query.bind(1, key);
    int rc = query.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::error(concat("preference store: cannot read '", key, "': ", describe(db_, rc)));
    return rc == SQLITE_ROW;
}

// Deleting an absent key also ends in SQLITE_DONE, so it is no error.
void PreferenceStore::deleteKey(std::string_view key) {
    write(concat("delete '", key, "'"), [&](sqlite3* db) {
        Statement remove(db, "DELETE FROM preferences WHERE key = ?1");
        remove.bind(1, key);
        return remove.step();
    });
}

// The table and its version stay, so the file still passes checkFile at the next start.
void PreferenceStore::deleteAll() {
    write("delete all keys", [&](sqlite3* db) {
        Statement remove(db, "DELETE FROM preferences");
        return remove.step();
    });
}

void PreferenceStore::save() {
    // Moves the log's content into the main file. PASSIVE does what it can without waiting for
    // other users, and what is left stays in the log, so the result is not needed.
    if (persistent_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

} // namespace engine
