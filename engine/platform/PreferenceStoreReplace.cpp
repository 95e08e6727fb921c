#include "engine/platform/PreferenceStoreReplace.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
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

} // namespace

StoreReplacement replaceDamagedStore(const std::filesystem::path& file, const std::filesystem::path& salvaged) {
    StoreReplacement result;
    result.aside = freeAsideName(file);
    std::error_code ec;
    // A second name, not a move: until the last step the damaged file is where it was.
    std::filesystem::create_hard_link(file, result.aside, ec);
    if (ec) std::filesystem::copy_file(file, result.aside, ec);
    if (ec) {
        result.error = concat("cannot keep a copy of it as ", result.aside.string(), ": ", ec.message());
        return result;
    }
    // A log or journal of the damaged file must not be replayed into the salvaged one.
    for (const char* companion : {"-wal", "-journal"}) {
        const std::filesystem::path from = file.string() + companion;
        if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, result.aside.string() + companion, ec);
        if (ec) {
            result.error = concat("cannot move ", from.string(), " aside: ", ec.message());
            return result;
        }
    }
    std::filesystem::remove(file.string() + "-shm", ec);
    syncFolder(file.parent_path());
    std::filesystem::rename(salvaged, file, ec);
    if (ec) {
        result.error = concat("cannot put the salvaged store in its place: ", ec.message());
        return result;
    }
    syncFolder(file.parent_path());
    return result;
}

} // namespace engine
