#include "engine/platform/PreferenceStoreSalvage.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {
namespace {

// A store holds settings and progress; a file far beyond this is not worth reading into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
constexpr std::int64_t kLowestRowId = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kHighestRowId = std::numeric_limits<std::int64_t>::max();

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK; }
    std::string error() const { return sqlite3_errmsg(db_); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// The damaged file as a read-only database in memory: reading never touches the file itself.
sqlite3* openCopy(const std::filesystem::path& file, std::string& problem) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        problem = ec.message();
        return nullptr;
    }
    if (size == 0 || size > kMaxFileBytes) {
        problem = concat("a file of ", size, " bytes");
        return nullptr;
    }
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(size));
    std::ifstream in(file, std::ios::binary);
    if (!bytes || !in.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(size))) {
        sqlite3_free(bytes);
        problem = "cannot read it";
        return nullptr;
    }
    // A store in WAL mode says so in its header; a copy in memory has no log to read beside it.
    if (size > 19 && bytes[18] == 2 && bytes[19] == 2) bytes[18] = bytes[19] = 1;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_free(bytes);
        sqlite3_close_v2(db);
        problem = "out of memory";
        return nullptr;
    }
    const int rc = sqlite3_deserialize(db, "main", bytes, static_cast<sqlite3_int64>(size),
                                       static_cast<sqlite3_int64>(size),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {
        problem = sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// The rows of the preferences table in row id order, from a chosen row id on.
class RowWalk {
public:
    explicit RowWalk(sqlite3* db)
        : scan_(db, "SELECT rowid, key, value FROM preferences WHERE rowid >= ?1 ORDER BY rowid") {}
    bool ok() const { return scan_.ok(); }
    std::string error() const { return scan_.error(); }

    // SQLITE_ROW, SQLITE_DONE or the failure.
    int startAt(std::int64_t rowId) {
        sqlite3_reset(scan_.get());
        sqlite3_bind_int64(scan_.get(), 1, rowId);
        return sqlite3_step(scan_.get());
    }
    int next() { return sqlite3_step(scan_.get()); }
    sqlite3_stmt* row() const { return scan_.get(); }

    // A walk from `rowId` gets past its first step.
    bool readableFrom(std::int64_t rowId) {
        const int rc = startAt(rowId);
        return rc == SQLITE_DONE || (rc == SQLITE_ROW && sqlite3_column_int64(row(), 0) >= rowId);
    }

    // The lowest row id above `failing` from which a walk gets going again, if any: doubling
    // steps find readable ground, halving them finds its edge. A damaged page then costs only
    // the rows it held.
    std::optional<std::int64_t> pastDamageAt(std::int64_t failing) {
        const std::uint64_t room = static_cast<std::uint64_t>(kHighestRowId) - static_cast<std::uint64_t>(failing);
        std::uint64_t below = 0;  // offsets from `failing`; `below` is known unreadable
        std::uint64_t step = 1;
        for (;; step *= 2) {
            if (step > room) return std::nullopt;
            if (readableFrom(static_cast<std::int64_t>(static_cast<std::uint64_t>(failing) + step))) break;
            below = step;
            if (step > room / 2) return std::nullopt;
        }
        std::uint64_t above = step;
        while (above - below > 1) {
            const std::uint64_t middle = below + (above - below) / 2;
            if (readableFrom(static_cast<std::int64_t>(static_cast<std::uint64_t>(failing) + middle)))
                above = middle;
            else
                below = middle;
        }
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(failing) + above);
    }

private:
    Statement scan_;
};

// Keys the file's key index lists: its own b-tree, so it often survives a page the table lost.
std::optional<std::int64_t> keysInIndex(sqlite3* db) {
    Statement count(db, "SELECT count(*) FROM preferences INDEXED BY sqlite_autoindex_preferences_1");
    if (!count.ok() || sqlite3_step(count.get()) != SQLITE_ROW) return std::nullopt;
    return sqlite3_column_int64(count.get(), 0);
}

std::int64_t keysIn(sqlite3* db) {
    Statement count(db, "SELECT count(*) FROM preferences");
    if (!count.ok() || sqlite3_step(count.get()) != SQLITE_ROW) return 0;
    return sqlite3_column_int64(count.get(), 0);
}

// Copies the walk's current row when it is what a store holds: a text key, an integer or text value.
int copyRow(sqlite3_stmt* from, sqlite3_stmt* insert) {
    const int valueType = sqlite3_column_type(from, 2);
    if (sqlite3_column_type(from, 1) != SQLITE_TEXT || (valueType != SQLITE_INTEGER && valueType != SQLITE_TEXT))
        return SQLITE_DONE;
    sqlite3_reset(insert);
    sqlite3_bind_value(insert, 1, sqlite3_column_value(from, 1));
    sqlite3_bind_value(insert, 2, sqlite3_column_value(from, 2));
    return sqlite3_step(insert);
}

struct WalkEnd {
    bool writeFailed = false;
    std::string note;  // what cut the walk short, or empty
};

// Walks every readable row into `insert`.
WalkEnd walkRows(RowWalk& walk, sqlite3_stmt* insert) {
    std::int64_t from = kLowestRowId;
    for (;;) {
        int rc = walk.startAt(from);
        while (rc == SQLITE_ROW) {
            const std::int64_t rowId = sqlite3_column_int64(walk.row(), 0);
            // Rows out of order come from a damaged page: treated as the damage they are.
            if (rowId < from) {
                rc = SQLITE_CORRUPT;
                break;
            }
            if (int written = copyRow(walk.row(), insert); written != SQLITE_DONE)
                return {true, concat("cannot write a salvaged key: ", sqlite3_errstr(written))};
            if (rowId == kHighestRowId) return {};
            from = rowId + 1;
            rc = walk.next();
        }
        if (rc == SQLITE_DONE) return {};
        if (!isDamage(rc)) return {false, concat("stopped reading: ", sqlite3_errstr(rc))};
        std::optional<std::int64_t> past = walk.pastDamageAt(from);
        if (!past) return {};
        from = *past;
    }
}

} // namespace

PreferenceSalvage salvagePreferences(const std::filesystem::path& damagedFile, sqlite3* into) {
    PreferenceSalvage result;
    sqlite3* damaged = openCopy(damagedFile, result.problem);
    if (!damaged) return result;
    {
        RowWalk walk(damaged);
        if (!walk.ok()) {
            result.problem = walk.error();
        } else {
            result.present = keysInIndex(damaged);
            Statement insert(into, "REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
            if (!insert.ok() || sqlite3_exec(into, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
                result.problem = sqlite3_errmsg(into);
            } else {
                const WalkEnd end = walkRows(walk, insert.get());
                result.problem = end.note;
                if (end.writeFailed || sqlite3_exec(into, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                    if (!end.writeFailed) result.problem = sqlite3_errmsg(into);
                    sqlite3_exec(into, "ROLLBACK", nullptr, nullptr, nullptr);
                }
            }
        }
    }
    sqlite3_close_v2(damaged);
    result.kept = keysIn(into);
    return result;
}

} // namespace engine
