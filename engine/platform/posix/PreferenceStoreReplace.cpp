#include "engine/platform/PreferenceStoreReplace.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <vector>
#include <system_error>

namespace engine {
namespace {

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Makes the renames durable; a folder that cannot be synced costs durability only.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::filesystem::path freeAsideName(const std::filesystem::path& file) {
    const std::string base = file.string() + ".damaged-" + timestamp();
    std::string aside = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec) || std::filesystem::exists(aside + "-wal", ec); ++n)
        aside = concat(base, "-", n);
    return aside;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A log of the damaged file that would have to take the place of one already beside `aside`.
bool logsClash(const std::filesystem::path& file, const std::filesystem::path& aside) {
    std::error_code ec;
    for (const char* companion : {"-wal", "-journal"}) {
        const std::filesystem::path from = file.string() + companion;
        if (std::filesystem::exists(aside.string() + companion, ec) && std::filesystem::exists(from, ec) &&
            std::filesystem::file_size(from, ec) != 0)
            return true;
    }
    return false;
}

// The second name a salvage killed before its last step gave the damaged file, if any: the next
// salvage uses it again rather than leave two names for one file.
std::filesystem::path earlierAsideName(const std::filesystem::path& file) {
    struct stat damaged {};
    if (::stat(file.c_str(), &damaged) != 0 || damaged.st_nlink < 2) return {};
    const std::string prefix = file.filename().string() + ".damaged-";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec)) {
        struct stat other {};
        if (entry.path().filename().string().starts_with(prefix) && ::stat(entry.path().c_str(), &other) == 0 &&
            sameFile(other, damaged))
            return logsClash(file, entry.path()) ? std::filesystem::path() : entry.path();
    }
    return {};
}

// A salvage of the largest file the store reads takes seconds; a lock held longer than this
// belongs to a copy that hangs, and the salvage goes ahead without it.
constexpr auto kLockWait = std::chrono::seconds(30);

} // namespace

// A lock of the file's own (flock, which SQLite's record locks do not see) on the damaged inode.
SalvageLock::SalvageLock(const std::filesystem::path& file) : file_(file) {
    fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

SalvageLock::~SalvageLock() {
    if (fd_ >= 0) ::close(fd_);
}

StoreFileIdentity identityOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino), true};
}

bool SalvageLock::replacedMeanwhile(const StoreFileIdentity& found) const {
    struct stat locked {};
    struct stat current {};
    if (fd_ < 0 || ::fstat(fd_, &locked) != 0) return false;
    if (::stat(file_.c_str(), &current) != 0) return true;
    if (found.known && (found.inode != static_cast<unsigned long long>(current.st_ino) ||
                        found.device != static_cast<unsigned long long>(current.st_dev)))
        return true;
    return locked.st_ino != current.st_ino || locked.st_dev != current.st_dev;
}

std::filesystem::path salvageFileFor(const std::filesystem::path& file) {
    return concat(file.string(), ".salvage-", ::getpid());
}

void removeLeftoverSalvages(const std::filesystem::path& file) {
    const std::string prefix = file.filename().string() + ".salvage-";
    std::error_code ec;
    std::vector<std::filesystem::path> leftovers;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(), ec))
        if (entry.path().filename().string().starts_with(prefix)) leftovers.push_back(entry.path());
    for (const auto& leftover : leftovers) std::filesystem::remove(leftover, ec);
}

Result<std::filesystem::path> replaceDamagedStore(const std::filesystem::path& file,
                                                  const std::filesystem::path& salvaged) {
    std::error_code ec;
    std::filesystem::path aside = earlierAsideName(file);
    if (aside.empty()) {
        aside = freeAsideName(file);
        // A second name, not a move: until the last step the damaged file is where it was.
        std::filesystem::create_hard_link(file, aside, ec);
        if (ec) std::filesystem::copy_file(file, aside, ec);
    }
    if (ec) return Failure{concat("cannot keep a copy of it as ", aside.string(), ": ", ec.message())};
    // A log or journal of the damaged file must not be replayed into the salvaged one. An empty
    // one (another copy reading the damaged file makes its log) holds no change: it is removed,
    // so the copy set aside stays one file.
    for (const char* companion : {"-wal", "-journal"}) {
        const std::filesystem::path from = file.string() + companion;
        if (!std::filesystem::exists(from, ec)) continue;
        if (std::filesystem::file_size(from, ec) == 0 && !ec) std::filesystem::remove(from, ec);
        else std::filesystem::rename(from, aside.string() + companion, ec);
        if (ec) return Failure{concat("cannot move ", from.string(), " aside: ", ec.message())};
    }
    std::filesystem::remove(file.string() + "-shm", ec);
    syncFolder(file.parent_path());
    std::filesystem::rename(salvaged, file, ec);
    if (ec) return Failure{concat("cannot put the salvaged store in its place: ", ec.message())};
    syncFolder(file.parent_path());
    return aside;
}

} // namespace engine
