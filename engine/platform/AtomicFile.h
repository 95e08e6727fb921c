#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file beside the target, are
// flushed to the disk, and only then take the target's name. A crash or a failed write leaves
// the earlier file (or no file) and no temporary behind.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/core/Result.h"

namespace engine {

enum class WriteMode {
    ReplaceExisting, // the new file takes the place of any earlier one at once
    KeepExisting,    // fails if the target exists (a saved picture never replaces an earlier one)
};

// A failure says which file and why, and is logged.
Result<> writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                             WriteMode mode = WriteMode::ReplaceExisting);

// Removes the temporary files that writes of processes now gone left in `folder` (a process
// killed mid-write leaves its ".NAME.tmp-PID-N"); a live process's are never touched, nor any
// other file. Returns how many were removed.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder);

} // namespace engine
