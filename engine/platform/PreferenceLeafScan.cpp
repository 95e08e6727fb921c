/*
 * Reads key and value rows straight from the bytes of a SQLite database image, without opening it
 * through SQLite. It goes through the pages in order, passes over those on the free list and those
 * that are not table leaves, and for each cell reads the size and row id, joins the payload with
 * its overflow pages and parses the record. A cell that does not fit the format is skipped and the
 * scan goes on. Rows come in page order, and rows of different tables are not told apart.
 */
#include "engine/platform/PreferenceLeafScan.h"

#include <optional>

namespace engine {
namespace {

constexpr unsigned char kTableLeaf = 0x0D;

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

std::uint32_t bigEndian16(const unsigned char* p) { return std::uint32_t(p[0]) << 8 | p[1]; }

// SQLite's variable-length integer at `at`, moving `at` past it; nothing when it runs past `end`.
std::optional<std::uint64_t> varint(const unsigned char*& at, const unsigned char* end) {
    // Each byte gives seven bits, highest first, and its top bit says that another follows; a
    // ninth byte gives all eight. So 0x81 0x00 is 1 shifted by seven, or 128.
    std::uint64_t value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end) return std::nullopt;
        const unsigned char byte = *at++;
        if (i == 8) return value << 8 | byte;
        value = value << 7 | (byte & 0x7f);
        if (!(byte & 0x80)) return value;
    }
    return value;
}

// A view of the image, which must outlive it. The page size must not be zero, and a partial page
// at the end is not counted. The usable size leaves out the reserved bytes at each page's end.
class Pages {
public:
    Pages(std::span<const unsigned char> image, std::size_t pageSize, std::size_t usable)
        : image_(image), pageSize_(pageSize), usable_(usable) {}
    std::size_t count() const { return image_.size() / pageSize_; }
    std::size_t usable() const { return usable_; }
    // Page `number` counted from 1, or null past the end.
    const unsigned char* page(std::uint64_t number) const {
        // Page 0 is null as well, which also ends the free list, where 0 means no next page.
        if (number < 1 || number > count()) return nullptr;
        return image_.data() + (number - 1) * pageSize_;
    }

private:
    std::span<const unsigned char> image_;
    std::size_t pageSize_;
    std::size_t usable_;
};

// Offset 32 of the database header names the first trunk page. A trunk holds the next trunk's
// number, a count, and that many free page numbers from byte 8 on. With a header that is too
// short, no page counts as free.
std::set<std::uint64_t> freePages(const Pages& pages, std::span<const unsigned char> header) {
    std::set<std::uint64_t> free;
    if (header.size() < 40) return free;
    std::uint64_t trunk = bigEndian32(header.data() + 32);
    // Every trunk page is visited once at most: a damaged list cannot loop.
    while (const unsigned char* page = pages.page(trunk)) {
        if (!free.insert(trunk).second) break;
        const std::uint32_t leaves = bigEndian32(page + 4);
        // The second condition keeps a damaged count from reading past the page.
        for (std::uint32_t i = 0; i < leaves && 8 + 4 * (i + 1) <= pages.usable(); ++i) free.insert(bigEndian32(page + 8 + 4 * i));
        trunk = bigEndian32(page);
    }
    return free;
}

// The payload of a cell whose first `local` bytes lie at `at`, the rest on its overflow pages.
std::optional<std::string> payload(const Pages& pages, const unsigned char* at, const unsigned char* end, std::uint64_t size,
                                   std::uint64_t local) {
    if (at + local > end) return std::nullopt;
    std::string bytes(reinterpret_cast<const char*>(at), local);
    if (size == local) return bytes;
    // When the payload spills over, the four bytes after the local part name the first overflow
    // page.
    if (at + local + 4 > end) return std::nullopt;
    std::uint64_t next = bigEndian32(at + local);
    for (std::size_t hops = 0; bytes.size() < size; ++hops) {
        const unsigned char* page = pages.page(next);
        // A chain cannot need more pages than the image has, so a longer one is a loop.
        if (!page || hops > pages.count()) return std::nullopt;
        // Each overflow page begins with the number of the next, which leaves four bytes fewer for
        // data.
        const std::size_t take = std::min<std::uint64_t>(size - bytes.size(), pages.usable() - 4);
        bytes.append(reinterpret_cast<const char*>(page + 4), take);
        next = bigEndian32(page);
    }
    return bytes;
}

// A record of exactly two columns: a text key and an integer or text value.
std::optional<LeafRow> parseRow(const std::string& record) {
    const auto* start = reinterpret_cast<const unsigned char*>(record.data());
    const unsigned char* end = start + record.size();
    const unsigned char* at = start;
    const auto headerSize = varint(at, end);
    if (!headerSize || *headerSize > record.size()) return std::nullopt;
    const unsigned char* headerEnd = start + *headerSize;
    const auto keyType = varint(at, headerEnd);
    const auto valueType = varint(at, headerEnd);
    // Stopping exactly at the header's end is what proves there are two columns and no more.
    if (!keyType || !valueType || at != headerEnd) return std::nullopt;
    // Text has odd type numbers from 13 up, with the length inside: type 23 is (23 - 13) / 2 = 5
    // bytes.
    if (*keyType < 13 || *keyType % 2 == 0) return std::nullopt;
    const std::uint64_t keyBytes = (*keyType - 13) / 2;
    const unsigned char* body = headerEnd;
    if (keyBytes > std::uint64_t(end - body)) return std::nullopt;
    LeafRow row;
    row.key.assign(reinterpret_cast<const char*>(body), keyBytes);
    body += keyBytes;
    static constexpr int kIntegerBytes[] = {0, 1, 2, 3, 4, 6, 8};
    if (*valueType >= 1 && *valueType <= 6) {
        const int bytes = kIntegerBytes[*valueType];
        if (end - body != bytes) return std::nullopt;
        // Starting from all ones keeps negatives negative: the single byte 0xFE becomes -2.
        std::uint64_t value = (body[0] & 0x80) ? ~std::uint64_t(0) : 0;  // sign-extended
        for (int i = 0; i < bytes; ++i) value = value << 8 | body[i];
        row.value = static_cast<std::int64_t>(value);
    } else if (*valueType == 8 || *valueType == 9) {
        if (body != end) return std::nullopt;
        // Types 8 and 9 are the integers 0 and 1 themselves and take no bytes in the body.
        row.value = std::int64_t(*valueType == 9);
    } else if (*valueType >= 13 && *valueType % 2 == 1) {
        if (std::uint64_t(end - body) != (*valueType - 13) / 2) return std::nullopt;
        row.value = std::string(reinterpret_cast<const char*>(body), static_cast<std::size_t>(end - body));
    } else {
        // NULL, floating-point and blob values drop the row.
        return std::nullopt;
    }
    return row;
}

} // namespace

std::vector<LeafRow> rowsOnTableLeaves(std::span<const unsigned char> image, std::size_t pageSize,
                                       std::span<const unsigned char> header) {
    // Byte 20 of the header is the reserved space per page. Capping it at half a page keeps the
    // subtraction from wrapping on a damaged header.
    const std::size_t reserved = header.size() > 20 ? header[20] : 0;
    const Pages pages(image, pageSize, pageSize - std::min(reserved, pageSize / 2));
    const std::set<std::uint64_t> free = freePages(pages, header);
    // SQLite's limits on how much of a cell stays on its own page.
    const std::uint64_t usable = pages.usable();
    // With 4096 usable bytes, maxLocal is 4061 and minLocal is 489.
    const std::uint64_t maxLocal = usable - 35;
    const std::uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
    std::vector<LeafRow> rows;
    // Page 1 is the schema's own leaf.
    for (std::uint64_t number = 2; number <= pages.count(); ++number) {
        const unsigned char* page = pages.page(number);
        if (page[0] != kTableLeaf || free.count(number)) continue;
        const unsigned char* end = page + usable;
        const std::uint32_t cells = bigEndian16(page + 3);
        for (std::uint32_t i = 0; i < cells && 8 + 2 * (i + 1) <= usable; ++i) {
            const std::uint32_t offset = bigEndian16(page + 8 + 2 * i);
            // A cell must start after the pointer array, so with 10 cells no offset below 28 is
            // taken.
            if (offset < 8 + 2 * cells || offset >= usable) continue;
            const unsigned char* at = page + offset;
            const auto size = varint(at, end);
            const auto rowId = varint(at, end);
            // A payload larger than the whole image is damage, and is refused before any memory is
            // taken for it.
            if (!size || !rowId || *size > image.size()) continue;
            std::uint64_t local = *size;
            if (*size > maxLocal) {
                // Chosen so that the overflow pages are filled. With 4096 usable bytes and a size
                // of 5000, spill is 489 + 4511 % 4092 = 908, and the other 4092 bytes fill one
                // overflow page exactly.
                const std::uint64_t spill = minLocal + (*size - minLocal) % (usable - 4);
                local = spill <= maxLocal ? spill : minLocal;
            }
            const auto record = payload(pages, at, end, *size, local);
            if (!record) continue;
            if (auto row = parseRow(*record)) {
                // The row id is in the cell, not in the record, so parseRow() cannot set it. The
                // cast brings negative ids back.
                row->rowId = static_cast<std::int64_t>(*rowId);
                rows.push_back(std::move(*row));
            }
        }
    }
    return rows;
}

} // namespace engine
