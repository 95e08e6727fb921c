#include "engine/platform/PreferenceStoreSalvage.h"

#include "engine/core/Log.h"
#include "engine/core/Result.h"
#include "engine/platform/PreferenceLeafScan.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// A store holds settings and progress; a file far beyond this is not worth reading into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
constexpr std::size_t kHeaderBytes = 100;
// SQLite's default, with which every store is made.
constexpr std::size_t kStorePageSize = 4096;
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

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void putBigEndian32(unsigned char* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

using Bytes = std::vector<unsigned char>;

Result<Bytes> readFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return Failure{ec.message()};
    if (size == 0 || size > kMaxFileBytes) return Failure{concat("a file of ", size, " bytes")};
    Bytes bytes(size);
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return Failure{"cannot read it"};
    return bytes;
}

// The page size the header names, or the one every store is made with when it names none.
std::size_t pageSizeOf(const Bytes& bytes) {
    if (bytes.size() >= kHeaderBytes && std::memcmp(bytes.data(), "SQLite format 3", 16) == 0) {
        const std::size_t raw = std::size_t(bytes[16]) << 8 | bytes[17];
        const std::size_t size = raw == 1 ? 65536 : raw;
        if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0) return size;
    }
    return kStorePageSize;
}

// Sets what SQLite needs of a header to read the pages at all, leaving the rest as it was: the
// copy in memory has no log beside it, its own size in pages, our schema format and encoding.
void mendHeader(Bytes& bytes, std::size_t pageSize) {
    unsigned char* h = bytes.data();
    std::memcpy(h, "SQLite format 3", 16);
    h[16] = static_cast<unsigned char>(pageSize == 65536 ? 0 : pageSize >> 8);
    h[17] = static_cast<unsigned char>(pageSize == 65536 ? 1 : pageSize & 0xff);
    h[18] = h[19] = 1;
    h[21] = 64;
    h[22] = h[23] = 32;
    putBigEndian32(h + 28, static_cast<std::uint32_t>(bytes.size() / pageSize));
    putBigEndian32(h + 92, bigEndian32(h + 24));
    if (bigEndian32(h + 44) > 4) putBigEndian32(h + 44, 4);
    if (bigEndian32(h + 56) > 3) putBigEndian32(h + 56, 1);
}

// The first page of a store with nothing in it yet (`fresh`): the header and the schema, whose
// table and key index every store has on pages 2 and 3.
std::optional<Bytes> firstPageOf(sqlite3* fresh) {
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(fresh, "main", &size, 0);
    if (!image) return std::nullopt;
    std::optional<Bytes> page;
    if (size >= static_cast<sqlite3_int64>(kStorePageSize) && pageSizeOf(Bytes(image, image + kHeaderBytes)) == kStorePageSize)
        page = Bytes(image, image + kStorePageSize);
    sqlite3_free(image);
    return page;
}

// `bytes` as a read-only database in memory: reading never touches the file itself.
Result<sqlite3*> openCopy(const Bytes& bytes) {
    auto* image = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
    sqlite3* db = nullptr;
    if (!image || sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_free(image);
        sqlite3_close_v2(db);
        return Failure{"out of memory"};
    }
    std::memcpy(image, bytes.data(), bytes.size());
    const auto size = static_cast<sqlite3_int64>(bytes.size());
    const int rc = sqlite3_deserialize(db, "main", image, size, size,
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return Failure{sqlite3_errstr(rc)};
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
        if (room == 0) return std::nullopt;
        std::uint64_t below = 0;  // offsets from `failing`; `below` is known unreadable
        std::uint64_t step = 1;
        // The last step lands on the highest row id, so a walk from the lowest one, where the
        // doubling alone would stop at row id 0, still reaches the rows above a damaged first page.
        while (!readableFrom(static_cast<std::int64_t>(static_cast<std::uint64_t>(failing) + step))) {
            below = step;
            if (step == room) return std::nullopt;
            step = step > room / 2 ? room : step * 2;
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

// Walks every readable row into `insert`, noting the row ids copied.
WalkEnd walkRows(RowWalk& walk, sqlite3_stmt* insert, std::set<std::int64_t>& copied) {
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
            copied.insert(rowId);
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

// Looks up, one by one, the rows the key index lists that the walk did not reach: a leaf
// between two damaged ones may lie past where the walk took up again.
WalkEnd probeIndexedRows(sqlite3* damaged, sqlite3_stmt* insert, std::set<std::int64_t>& copied) {
    Statement ids(damaged, "SELECT rowid FROM preferences INDEXED BY sqlite_autoindex_preferences_1");
    Statement row(damaged, "SELECT rowid, key, value FROM preferences WHERE rowid = ?1");
    if (!ids.ok() || !row.ok()) return {};
    while (sqlite3_step(ids.get()) == SQLITE_ROW) {
        const std::int64_t rowId = sqlite3_column_int64(ids.get(), 0);
        if (copied.count(rowId)) continue;
        sqlite3_reset(row.get());
        sqlite3_bind_int64(row.get(), 1, rowId);
        if (sqlite3_step(row.get()) != SQLITE_ROW) continue;
        if (int written = copyRow(row.get(), insert); written != SQLITE_DONE)
            return {true, concat("cannot write a salvaged key: ", sqlite3_errstr(written))};
        copied.insert(rowId);
    }
    return {};
}

enum class CopyRead {
    Read,        // the table was there to be read
    OtherTables, // a readable schema without a preference table: another program's database
    Unreadable,  // the schema itself cannot be read
};

// One reading of a copy of the damaged file into `insert`.
CopyRead readCopy(const Bytes& bytes, sqlite3_stmt* insert, std::set<std::int64_t>& copied, PreferenceSalvage& result) {
    const Result<sqlite3*> opened = openCopy(bytes);
    if (!opened) {
        result.problem = opened.error();
        return CopyRead::Unreadable;
    }
    sqlite3* damaged = *opened;
    CopyRead read = CopyRead::Read;
    {
        RowWalk walk(damaged);
        if (!walk.ok()) {
            result.problem = walk.error();
            Statement schema(damaged, "SELECT count(*) FROM sqlite_schema");
            read = schema.ok() && sqlite3_step(schema.get()) == SQLITE_ROW ? CopyRead::OtherTables : CopyRead::Unreadable;
        } else {
            if (!result.present) result.present = keysInIndex(damaged);
            WalkEnd end = walkRows(walk, insert, copied);
            if (!end.writeFailed) {
                const std::string note = end.note;
                end = probeIndexedRows(damaged, insert, copied);
                if (end.note.empty()) end.note = note;
            }
            result.problem = end.note;
            result.writeFailed = end.writeFailed;
        }
    }
    sqlite3_close_v2(damaged);
    return read;
}

// Copies the rows found on the leaf pages whose row ids the tree did not give, the newest of
// each key; a key already salvaged through the tree keeps that value.
WalkEnd copyLeafRows(const Bytes& bytes, std::size_t pageSize, const Bytes& ownHeader, sqlite3* into,
                     const std::set<std::int64_t>& copied) {
    std::map<std::string, LeafRow> newest;
    for (LeafRow& row : rowsOnTableLeaves(bytes, pageSize, ownHeader)) {
        if (copied.count(row.rowId)) continue;
        auto found = newest.find(row.key);
        if (found == newest.end()) newest.emplace(row.key, std::move(row));
        else if (row.rowId > found->second.rowId) found->second = std::move(row);
    }
    Statement insert(into, "INSERT OR IGNORE INTO preferences (key, value) VALUES (?1, ?2)");
    if (!insert.ok()) return {true, insert.error()};
    for (const auto& [key, row] : newest) {
        sqlite3_reset(insert.get());
        sqlite3_bind_text64(insert.get(), 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (const auto* number = std::get_if<std::int64_t>(&row.value)) {
            sqlite3_bind_int64(insert.get(), 2, *number);
        } else {
            const std::string& text = std::get<std::string>(row.value);
            sqlite3_bind_text64(insert.get(), 2, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (int written = sqlite3_step(insert.get()); written != SQLITE_DONE)
            return {true, concat("cannot write a salvaged key: ", sqlite3_errstr(written))};
    }
    return {};
}

} // namespace

PreferenceSalvage salvagePreferences(const std::filesystem::path& damagedFile, sqlite3* into) {
    PreferenceSalvage result;
    Result<Bytes> bytes = readFile(damagedFile);
    if (!bytes) {
        result.problem = bytes.error();
        return result;
    }
    // SQLite reads a missing end of a page as zeroes: a cut last page is dropped, not read.
    const std::size_t pageSize = pageSizeOf(*bytes);
    bytes->resize(bytes->size() / pageSize * pageSize);
    if (bytes->size() < pageSize) {
        result.problem = "not even one whole page";
        return result;
    }
    const Bytes ownHeader(bytes->begin(), bytes->begin() + std::min(bytes->size(), kHeaderBytes));
    mendHeader(*bytes, pageSize);
    // Taken before anything is written into the fresh store.
    const std::optional<Bytes> firstPage = firstPageOf(into);

    Statement insert(into, "REPLACE INTO preferences (key, value) VALUES (?1, ?2)");
    if (!insert.ok() || sqlite3_exec(into, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        result.problem = sqlite3_errmsg(into);
        result.writeFailed = true;
        return result;
    }
    std::set<std::int64_t> copied;
    const CopyRead read = readCopy(*bytes, insert.get(), copied, result);
    // Another program's database is not read as if it were a store.
    const bool ours = read != CopyRead::OtherTables;
    // A first page that does not lead to the table, or leads to fewer keys than the index
    // counts, is read again with a sound first page in its place.
    const bool fewer = !result.present || static_cast<std::int64_t>(copied.size()) < *result.present;
    if (ours && !result.writeFailed && fewer && firstPage && pageSize == kStorePageSize &&
        !std::equal(firstPage->begin() + kHeaderBytes, firstPage->end(), bytes->begin() + kHeaderBytes)) {
        std::copy(firstPage->begin(), firstPage->end(), bytes->begin());
        mendHeader(*bytes, pageSize);
        PreferenceSalvage again;
        again.present = result.present;
        const CopyRead readAgain = readCopy(*bytes, insert.get(), copied, again);
        if (again.writeFailed || (readAgain == CopyRead::Read && read != CopyRead::Read)) result = again;
    }
    // Rows the tree above them no longer leads to (its root page lost), read off the leaves.
    if (ours && !result.writeFailed && (!result.present || static_cast<std::int64_t>(copied.size()) < *result.present)) {
        const WalkEnd end = copyLeafRows(*bytes, pageSize, ownHeader, into, copied);
        if (end.writeFailed) {
            result.writeFailed = true;
            result.problem = end.note;
        }
    }
    if (result.writeFailed || sqlite3_exec(into, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!result.writeFailed) result.problem = sqlite3_errmsg(into);
        result.writeFailed = true;
        sqlite3_exec(into, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    result.kept = keysIn(into);
    return result;
}

} // namespace engine
