#include "engine/platform/PreferenceStore.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStoreReplace.h"
#include "engine/platform/PreferenceStoreSalvage.h"
#include "engine/platform/StoreFileCheck.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <system_error>
#include <thread>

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

bool isBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Two copies of the app starting together wait for each other this long per step. Some steps
// fail at once instead (SQLite's way out of two connections waiting for each other, as when
// both turn on the write-ahead log): the whole opening is then tried again after a pause, for
// this long at most, before a copy gives up on the file.
constexpr int kBusyTimeoutMs = 2000;
constexpr auto kOpenRetries = std::chrono::seconds(5);
// The integrity check reads every page; a store far larger than ours must not hold up the start.
constexpr auto kCheckTimeBound = std::chrono::seconds(2);

enum class Check { Good, Fresh, Damaged, Busy, Failed };
struct CheckResult {
    Check check;
    std::string reason;
};

int stopAtDeadline(void* deadline) {
    return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(deadline);
}

// While a log lies beside the file, another copy of the app may be copying pages into it: its
// bytes are checked only when it was at rest before we opened it, or when SQLite cannot read it.
bool atRest(const std::filesystem::path& file) {
    std::error_code ec;
    return !std::filesystem::exists(file.string() + "-wal", ec) && !std::filesystem::exists(file.string() + "-shm", ec);
}

// Reads only: nothing is written to a file that may not be ours. Run inside one read
// transaction, so a second copy of the app creating the store meanwhile is seen before or
// after, never halfway.
CheckResult checkInTransaction(sqlite3* db, const std::filesystem::path& file, bool atRest) {
    auto failure = [&](int rc) {
        if (isDamage(rc)) return CheckResult{Check::Damaged, describe(db, rc)};
        if (isBusy(rc)) return CheckResult{Check::Busy, describe(db, rc)};
        // SQLite reads a header it does not know ("unsupported file format") as an error of its own.
        if (std::string problem = databaseFileProblem(file); !problem.empty()) return CheckResult{Check::Damaged, problem};
        return CheckResult{Check::Failed, describe(db, rc)};
    };
    {
        Statement first(db, "SELECT count(*) FROM sqlite_schema");
        int rc = first.step();
        if (rc != SQLITE_ROW) return failure(rc);
    }
    if (atRest) {
        if (std::string problem = databaseFileProblem(file); !problem.empty()) return {Check::Damaged, problem};
    }
    {
        auto deadline = std::chrono::steady_clock::now() + kCheckTimeBound;
        sqlite3_progress_handler(db, 10000, stopAtDeadline, &deadline);
        Statement integrity(db, "PRAGMA quick_check");
        int rc = integrity.step();
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
        if (rc == SQLITE_INTERRUPT) {
            Log::warning(concat("preference store: the integrity check of ", file.string(), " took too long; skipped it"));
        } else {
            if (rc != SQLITE_ROW) return failure(rc);
            auto first = reinterpret_cast<const char*>(sqlite3_column_text(integrity.get(), 0));
            if (!first || std::string_view(first) != "ok") return {Check::Damaged, "failed its integrity check"};
        }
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
        ++objects;
        auto name = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 0));
        auto sql = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 1));
        if (name && sql && std::string_view(name) == "preferences" && std::string_view(sql) == kCreateTable)
            ours = true;
    }
    if (rc != SQLITE_DONE) return failure(rc);
    if (objects == 0 && version == 0) return {Check::Fresh, {}};
    // The table and the index SQLite makes for its primary key.
    if (version == kSchemaVersion && ours && objects == 2) return {Check::Good, {}};
    return {Check::Damaged, "holds tables that are not a preference store"};
}

CheckResult checkFile(sqlite3* db, const std::filesystem::path& file, bool atRest) {
    if (int rc = runOnce(db, "BEGIN"); rc != SQLITE_OK) return {isBusy(rc) ? Check::Busy : Check::Failed, describe(db, rc)};
    CheckResult result = checkInTransaction(db, file, atRest);
    runOnce(db, "ROLLBACK");
    return result;
}

// Creates the table unless it is there: a second copy of the app may have created it since the
// check, so the test is made again inside the write transaction.
// On a failure `why` says what failed.
int createSchemaIfMissing(sqlite3* db, std::string& why) {
    int rc = runOnce(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        why = describe(db, rc);
        return rc;
    }
    {
        Statement count(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'preferences'");
        rc = count.step();
        if (rc == SQLITE_ROW) {
            rc = SQLITE_OK;
            if (sqlite3_column_int(count.get(), 0) == 0) {
                rc = runOnce(db, kCreateTable);
                if (rc == SQLITE_OK) rc = runOnce(db, concat("PRAGMA user_version = ", kSchemaVersion).c_str());
            }
        }
    }
    if (rc == SQLITE_OK) rc = runOnce(db, "COMMIT");
    if (rc != SQLITE_OK) {
        // Taken before the rollback, which would leave "not an error" in its place.
        why = describe(db, rc);
        runOnce(db, "ROLLBACK");
    }
    return rc;
}

// WAL with a full sync on every commit: a write that returned survives a crash.
int prepareForWriting(sqlite3* db, std::string& why) {
    int rc = runOnce(db, "PRAGMA journal_mode = WAL");
    if (rc == SQLITE_OK) rc = runOnce(db, "PRAGMA synchronous = FULL");
    if (rc != SQLITE_OK) {
        why = describe(db, rc);
        return rc;
    }
    return createSchemaIfMissing(db, why);
}

sqlite3* openMemory() {
    sqlite3* memory = nullptr;
    sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return memory;
}

std::string uriOf(const std::filesystem::path& file, std::string_view options) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return concat(uri, "?", options);
}

// The file opened for reading only, when it holds our store: a read-only folder or file, a full
// disk or another copy's lock still let its values be read. Immutable needs no lock and no log
// index, but does not read a log beside the file: it is the last resort.
sqlite3* openForReading(const std::filesystem::path& file) {
    const bool rest = atRest(file);
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(uriOf(file, mode).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            if (checkFile(db, file, rest).check == Check::Good) return db;
        }
        sqlite3_close_v2(db);
    }
    return nullptr;
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { openFile(); }

PreferenceStore::~PreferenceStore() { sqlite3_close_v2(db_); }

PreferenceStore& PreferenceStore::current() {
    auto& store = currentStore();
    // path() creates the folder first, as SQLite creates the file but not its folder.
    if (!store) store = std::make_unique<PreferenceStore>(DataFolder::current().path() / kFileName);
    return *store;
}

void PreferenceStore::setCurrent(std::unique_ptr<PreferenceStore> store) { currentStore() = std::move(store); }

void PreferenceStore::openFile() {
    // SQLite drops such commits without a word when it opens the file.
    if (std::string dropped = droppedLogCommits(file_); !dropped.empty())
        Log::warning(concat("preference store: ", dropped));
    bool salvaged = false;
    std::string busy;
    const auto giveUp = std::chrono::steady_clock::now() + kOpenRetries;
    // Only a busy file ends the tries for time; a salvage just made is always opened.
    constexpr int kMostAttempts = 1000;
    for (int attempt = 0; attempt < kMostAttempts && (busy.empty() || std::chrono::steady_clock::now() < giveUp); ++attempt) {
        if (!busy.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5 * std::min(attempt, 20)));
        busy.clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        const bool rest = atRest(file_);
        // The file this attempt reads: a salvage compares it with the one at the name by then.
        opened_ = identityOf(file_);
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                                 nullptr);
        if (rc != SQLITE_OK) return fallBackToMemory(concat("cannot open ", file_.string(), ": ", describe(db_, rc)));
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        const CheckResult result = checkFile(db_, file_, rest);
        if (result.check == Check::Busy) {
            busy = result.reason;
            continue;
        }
        if (result.check == Check::Damaged) {
            if (salvaged)
                return fallBackToMemory(concat(file_.string(), " is still unusable after starting afresh: ", result.reason));
            const Salvage outcome = salvage(result.reason);
            if (outcome == Salvage::InMemory) return;
            salvaged = outcome == Salvage::Done;
            continue;
        }
        if (result.check == Check::Failed)
            return fallBackToMemory(concat("cannot read ", file_.string(), ": ", result.reason));
        if (sqlite3_db_readonly(db_, "main") == 1) return fallBackToMemory(concat(file_.string(), " is read-only"));
        std::string why;
        rc = prepareForWriting(db_, why);
        if (rc == SQLITE_OK) {
            persistent_ = true;
            return;
        }
        if (!isBusy(rc)) return fallBackToMemory(concat("cannot prepare ", file_.string(), ": ", why));
        busy = why;
    }
    fallBackToMemory(concat("another copy of the app is holding ", file_.string(), " (", busy, ")"));
}

PreferenceStore::Salvage PreferenceStore::salvage(std::string_view reason) {
    sqlite3_close_v2(db_);
    db_ = nullptr;
    const SalvageLock lock(file_);
    if (lock.replacedMeanwhile(opened_)) return Salvage::Replaced;
    removeLeftoverSalvages(file_);
    const std::filesystem::path temporary = salvageFileFor(file_);
    auto removeTemporary = [&] {
        std::error_code ec;
        for (const char* part : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(temporary.string() + part, ec);
    };

    // The fresh store is written beside the damaged file and takes its place only when complete.
    sqlite3* fresh = nullptr;
    int rc = sqlite3_open_v2(temporary.c_str(), &fresh, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE,
                             nullptr);
    if (rc == SQLITE_OK) rc = runOnce(fresh, "PRAGMA synchronous = FULL");
    std::string failure;
    if (rc != SQLITE_OK) failure = describe(fresh, rc);
    else if (createSchemaIfMissing(fresh, failure) != SQLITE_OK && failure.empty()) failure = "cannot make its table";
    PreferenceSalvage kept;
    if (failure.empty()) {
        kept = salvagePreferences(file_, fresh);
        if (kept.writeFailed) failure = kept.problem;
    }
    if (failure.empty() && (rc = runOnce(fresh, "PRAGMA journal_mode = WAL")) != SQLITE_OK) failure = describe(fresh, rc);
    if (sqlite3_close(fresh) != SQLITE_OK && failure.empty()) failure = "cannot close it";
    std::filesystem::path aside;
    if (failure.empty()) {
        const Result<std::filesystem::path> replaced = replaceDamagedStore(file_, temporary);
        if (replaced)
            aside = *replaced;
        else
            failure = replaced.error();
    }
    if (!failure.empty()) {
        removeTemporary();
        // The run goes on with what can be read; the damaged file stays for the next start.
        db_ = openMemory();
        std::string ignored;
        createSchemaIfMissing(db_, ignored);
        kept = salvagePreferences(file_, db_);
        persistent_ = false;
        Log::error(concat("preference store: ", file_.string(), " ", reason, "; cannot write a fresh store beside it (",
                          failure, "): kept ", kept.kept, " keys in memory for this run, changes will not be kept"));
        return Salvage::InMemory;
    }
    Log::warning(concat("preference store: ", file_.string(), " ", reason, "; moved it aside as ", aside.string(),
                        " and started a fresh store"));
    std::string lost = "an unknown number lost (its key index is damaged too)";
    if (kept.present) lost = concat(std::max<std::int64_t>(0, *kept.present - kept.kept), " lost");
    std::string line = concat("preference store: kept ", kept.kept, " keys of ", aside.string(), ", ", lost);
    if (!kept.problem.empty()) line += concat("; ", kept.problem);
    if (kept.present && *kept.present <= kept.kept && kept.problem.empty())
        Log::info(line);
    else
        Log::warning(line);
    return Salvage::Done;
}

void PreferenceStore::fallBackToMemory(std::string_view reason) {
    sqlite3_close_v2(db_);
    db_ = openForReading(file_);
    switchToMemory(reason);
}

void PreferenceStore::switchToMemory(std::string_view reason) {
    Log::error(concat("preference store: ", reason, "; preferences are kept in memory for this run, changes will not be kept"));
    sqlite3* memory = openMemory();
    if (db_) {
        // Carry over what the file holds so the run goes on where it was.
        bool copied = false;
        if (sqlite3_backup* backup = sqlite3_backup_init(memory, "main", db_, "main")) {
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
        }
        if (!copied) {
            sqlite3_close_v2(memory);
            memory = openMemory();
        }
    }
    // A copy of a file whose table was never made has none either.
    if (std::string why; createSchemaIfMissing(memory, why) != SQLITE_OK)
        Log::error(concat("preference store: cannot make the table in memory: ", why));
    sqlite3_close_v2(db_);
    db_ = memory;
    persistent_ = false;
}

void PreferenceStore::write(std::string_view what, const std::function<int(sqlite3*)>& run) {
    int rc = run(db_);
    if (rc == SQLITE_DONE) return;
    if (persistent_) {
        switchToMemory(isBusy(rc) ? concat("another copy of the app is holding ", file_.string(), " (", describe(db_, rc), ")")
                                  : concat("cannot ", what, " in ", file_.string(), ": ", describe(db_, rc)));
        rc = run(db_);
        if (rc == SQLITE_DONE) return;
    }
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
