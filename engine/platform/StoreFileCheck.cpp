#include "engine/platform/StoreFileCheck.h"

#include "engine/core/Log.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kHeaderBytes = 100;
constexpr std::size_t kLogHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kLogMagic = 0x377f0682;  // the low bit says the checksums are big-endian
constexpr std::uint32_t kLogIndexVersion = 3007000;
// The log index header and the checkpoint's count of pages copied back, as SQLite lays them out.
constexpr std::size_t kIndexHeaderBytes = 48;
constexpr std::size_t kIndexBackfillOffset = 96;

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint32_t littleEndian32(const unsigned char* p) {
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

std::uint32_t native32(const unsigned char* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::optional<std::vector<unsigned char>> readAtMost(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<unsigned char> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

bool validPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// SQLite's log checksum: two running sums over pairs of 32-bit words.
struct Checksum {
    bool bigEndianWords;
    std::uint32_t s0 = 0, s1 = 0;
    void add(const unsigned char* data, std::size_t bytes) {
        for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
            const std::uint32_t x0 = bigEndianWords ? bigEndian32(data + i) : littleEndian32(data + i);
            const std::uint32_t x1 = bigEndianWords ? bigEndian32(data + i + 4) : littleEndian32(data + i + 4);
            s0 += x0 + s1;
            s1 += x1 + s0;
        }
    }
    bool matches(const unsigned char* stored) const { return bigEndian32(stored) == s0 && bigEndian32(stored + 4) == s1; }
};

struct LogContents {
    bool readable = false;          // the log's own header is sound
    std::uint32_t salt[2] = {0, 0};
    std::uint32_t usableFrames = 0; // frames up to the last commit SQLite will replay
    // Commits of this log after a frame that fails its checksum. The failing frame itself is not
    // counted: it may be the last one of a write cut off by a kill, which was never promised.
    std::uint32_t droppedCommits = 0;
};

LogContents readLog(const std::filesystem::path& log) {
    LogContents contents;
    std::ifstream in(log, std::ios::binary);
    std::array<unsigned char, kLogHeaderBytes> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return contents;
    const std::uint32_t magic = bigEndian32(header.data());
    const std::uint32_t pageSize = bigEndian32(header.data() + 8);
    if ((magic & ~1u) != kLogMagic || !validPageSize(pageSize)) return contents;
    Checksum sum{(magic & 1u) != 0};
    sum.add(header.data(), 24);
    if (!sum.matches(header.data() + 24)) return contents;
    contents.readable = true;
    contents.salt[0] = bigEndian32(header.data() + 16);
    contents.salt[1] = bigEndian32(header.data() + 20);

    std::vector<unsigned char> frame(kFrameHeaderBytes + pageSize);
    bool broken = false;
    for (std::uint32_t index = 1; in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
         ++index) {
        // Frames of an earlier round of the log carry other salts: left over, not lost.
        if (bigEndian32(frame.data() + 8) != contents.salt[0] || bigEndian32(frame.data() + 12) != contents.salt[1]) {
            if (!broken) break;
            continue;
        }
        const bool commit = bigEndian32(frame.data() + 4) != 0;
        if (broken) {
            if (commit) ++contents.droppedCommits;
            continue;
        }
        sum.add(frame.data(), 8);
        sum.add(frame.data() + kFrameHeaderBytes, pageSize);
        if (!sum.matches(frame.data() + 16) || bigEndian32(frame.data()) == 0) {
            broken = true;
            continue;
        }
        if (commit) contents.usableFrames = index;
    }
    return contents;
}

// What the log index of the last run says the log holds beyond the file: frames it counted and
// the salts of that log; absent when the index is missing or was not in use.
struct IndexedLog {
    std::uint32_t frames = 0;
    std::uint32_t copiedBack = 0;
    std::uint32_t salt[2] = {0, 0};
};

std::optional<IndexedLog> readLogIndex(const std::filesystem::path& index) {
    const auto bytes = readAtMost(index, kIndexBackfillOffset + 4);
    if (!bytes || bytes->size() < kIndexBackfillOffset + 4) return std::nullopt;
    const unsigned char* header = bytes->data();
    // SQLite keeps two copies of the header; they differ only while a writer changes them.
    if (std::memcmp(header, header + kIndexHeaderBytes, kIndexHeaderBytes) != 0) return std::nullopt;
    if (native32(header) != kLogIndexVersion || header[12] != 1) return std::nullopt;
    IndexedLog log;
    log.frames = native32(header + 16);
    // The salts are the log header's bytes, copied as they are.
    log.salt[0] = bigEndian32(header + 32);
    log.salt[1] = bigEndian32(header + 36);
    log.copiedBack = native32(header + kIndexBackfillOffset);
    return log;
}

} // namespace

std::string databaseFileProblem(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size == 0) return {};
    const auto read = readAtMost(file, kHeaderBytes);
    if (!read) return {};
    const std::vector<unsigned char>& h = *read;
    if (h.size() < kHeaderBytes || std::memcmp(h.data(), "SQLite format 3", 16) != 0)
        return "does not begin with a database header";
    const std::uint32_t rawPageSize = std::uint32_t(h[16]) << 8 | h[17];
    const std::uint32_t pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    if (!validPageSize(pageSize)) return concat("has a header with a page size of ", rawPageSize);
    const std::uint32_t schemaFormat = bigEndian32(&h[44]);
    const std::uint32_t encoding = bigEndian32(&h[56]);
    if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2 || h[21] != 64 || h[22] != 32 || h[23] != 32 ||
        schemaFormat > 4 || encoding > 3)  // both 0 until the first table is made
        return "has a header SQLite cannot read";
    // SQLite reads a missing end of a page as zeroes: a cut file changes values without an error.
    if (size % pageSize != 0) return concat("has a size of ", size, " bytes, not a whole number of pages");
    // The page count of the header holds when the change counter matches its copy; pages still
    // in the write-ahead log may reach past the end of the file.
    const std::uint32_t pages = bigEndian32(&h[28]);
    const bool countHolds = pages != 0 && bigEndian32(&h[24]) == bigEndian32(&h[92]);
    const bool logBeside = std::filesystem::file_size(file.string() + "-wal", ec) > 0 && !ec;
    if (countHolds && !logBeside && std::uintmax_t(pages) * pageSize > size)
        return concat("is shorter than its header says (", size / pageSize, " of ", pages, " pages)");
    return {};
}

std::string droppedLogCommits(const std::filesystem::path& file) {
    const std::filesystem::path logFile = file.string() + "-wal";
    // The index first: a copy of the app writing now adds to the log before it counts the frames.
    const std::optional<IndexedLog> indexed = readLogIndex(file.string() + "-shm");
    std::error_code ec;
    const bool logThere = std::filesystem::exists(logFile, ec);
    const std::uintmax_t logSize = logThere ? std::filesystem::file_size(logFile, ec) : 0;
    const LogContents log = logSize > 0 ? readLog(logFile) : LogContents{};

    const bool indexCountsMore = indexed && indexed->frames > indexed->copiedBack;
    if (!logThere || logSize == 0) {
        if (indexCountsMore)
            return concat(logFile.string(), " is gone: the last changes it held (", indexed->frames - indexed->copiedBack,
                          " pages) are lost");
        return {};
    }
    if (!log.readable) {
        if (logSize > kLogHeaderBytes || indexCountsMore)
            return concat(logFile.string(), " has a damaged header: every change it held is dropped");
        return {};
    }
    if (log.droppedCommits > 0)
        return concat(logFile.string(), " is damaged: ", log.droppedCommits, " commits after the damage are dropped");
    if (indexCountsMore && (indexed->salt[0] != log.salt[0] || indexed->salt[1] != log.salt[1]))
        return concat(logFile.string(), " is not the log its index counted: the last changes are lost");
    if (indexCountsMore && log.usableFrames < indexed->frames)
        return concat(logFile.string(), " is damaged or cut short: ", indexed->frames - log.usableFrames, " of its ",
                      indexed->frames, " pages are lost");
    return {};
}

} // namespace engine
