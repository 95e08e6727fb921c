#pragma once
// Reads the rows of a store's table straight off its leaf pages, without the tree above them:
// the last way to the keys when the table's root page is lost. Pages on the file's free list
// are left out (they may hold older values), and so is anything that does not parse as a row
// of a store: a text key and an integer or text value.
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct LeafRow {
    std::int64_t rowId = 0;
    std::string key;
    std::variant<std::int64_t, std::string> value;
};

// `image` holds whole pages of `pageSize` bytes; `header` is the file's own first 100 bytes
// (for its free list and reserved space), read before any mending.
std::vector<LeafRow> rowsOnTableLeaves(std::span<const unsigned char> image, std::size_t pageSize,
                                       std::span<const unsigned char> header);

} // namespace engine
