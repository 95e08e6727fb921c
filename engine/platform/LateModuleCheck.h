#pragma once
// A shared module is mapped, not read: a file shorter than its headers say faults the process
// (SIGBUS) when the missing pages are touched, and a different module in its place brings code
// nobody built for this app. So before it is loaded, the late module is checked against what the
// build recorded beside it (kRecordSuffix: its size and SHA-256) and its ELF headers against the
// running executable and the file's own size.
#include <filesystem>
#include <string>

namespace engine {

// "<module>.sum" holds "size N\nsha256 HEX\n", written by the build (engine/LateModuleSum.cmake).
inline constexpr const char* kLateModuleRecordSuffix = ".sum";

// Empty when `module` is the file the build recorded; otherwise why not, naming the file.
std::string checkLateModule(const std::filesystem::path& module);

} // namespace engine
