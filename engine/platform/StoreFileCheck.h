#pragma once
// Checks of a SQLite file and its write-ahead log that SQLite itself does not make: it reads a
// header it cannot use as an error of its own kind, zero-fills a file cut short in the middle
// of a page, and drops the commits of a damaged or missing log without a word. These look at
// the bytes only and never write.
#include <filesystem>
#include <string>

namespace engine {

// What is wrong with the file's header or size ("its size is not a whole number of pages"),
// or empty when it looks like a database (an empty file does).
std::string databaseFileProblem(const std::filesystem::path& file);

// Describes the commits of the file's write-ahead log that SQLite will drop when it opens the
// file (the log is damaged, cut short or gone while its index still counts them), or empty.
std::string droppedLogCommits(const std::filesystem::path& file);

} // namespace engine
