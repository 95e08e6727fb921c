#pragma once
// Puts a salvaged store in the place of a damaged one in steps a kill cannot break: the damaged
// file keeps its name until the salvaged one, complete on disk, takes it over in one rename.
// Killed before that, the next start finds the damaged file again and salvages it again.
#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// Which file a name leads to (its device and inode): a copy of the app records the one it opens,
// so it can tell a file it found damaged from one another copy put at that name since.
struct StoreFileIdentity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool known = false;
};
StoreFileIdentity identityOf(const std::filesystem::path& file);

// Held by the one copy of the app that salvages a damaged file: another copy finding the same
// damage waits for it, then sees the file was replaced and opens the salvaged store instead.
class SalvageLock {
public:
    explicit SalvageLock(const std::filesystem::path& file);
    ~SalvageLock();
    SalvageLock(const SalvageLock&) = delete;
    SalvageLock& operator=(const SalvageLock&) = delete;

    // The file found damaged (`found`, when known; else the one locked) is no longer at its name:
    // another copy put a salvaged store there, before this lock was taken or while it waited.
    bool replacedMeanwhile(const StoreFileIdentity& found = {}) const;

private:
    std::filesystem::path file_;
    int fd_ = -1;
};

// The name a salvage of `file` by this process is written under, beside it.
std::filesystem::path salvageFileFor(const std::filesystem::path& file);
// Removes what salvages of `file` by processes now gone left behind (call with the lock held).
void removeLeftoverSalvages(const std::filesystem::path& file);

// `salvaged` is closed and complete. The damaged `file` gets a second name beside it
// ("<file>.damaged-<time>"), its log and journal move there too, then `salvaged` becomes `file`.
// On success the damaged file has been replaced; the value is where its bytes now also lie.
Result<std::filesystem::path> replaceDamagedStore(const std::filesystem::path& file,
                                                  const std::filesystem::path& salvaged);

} // namespace engine
