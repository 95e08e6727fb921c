#pragma once
// Puts a salvaged store in the place of a damaged one in steps a kill cannot break: the damaged
// file keeps its name until the salvaged one, complete on disk, takes it over in one rename.
// Killed before that, the next start finds the damaged file again and salvages it again.
#include <filesystem>
#include <string>

namespace engine {

struct StoreReplacement {
    std::filesystem::path aside;  // where the damaged file's bytes now also lie
    std::string error;            // empty on success; the damaged file then has been replaced
};

// `salvaged` is closed and complete. The damaged `file` gets a second name beside it
// ("<file>.damaged-<time>"), its log and journal move there too, then `salvaged` becomes `file`.
StoreReplacement replaceDamagedStore(const std::filesystem::path& file, const std::filesystem::path& salvaged);

} // namespace engine
