#include "engine/platform/AtomicFile.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {
namespace {

std::string errnoText() { return std::strerror(errno); }

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be opened or synced costs durability only.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned> counter{0};
    const std::string name = concat(".", path.filename().string(), ".tmp-", ::getpid(), "-", counter.fetch_add(1));
    return path.parent_path() / name;
}

FileWriteResult failure(const std::filesystem::path& path, const std::string& why) {
    FileWriteResult result{concat("cannot write '", path.string(), "': ", why)};
    Log::warning(result.error);
    return result;
}

} // namespace

FileWriteResult writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                    WriteMode mode) {
    if (path.filename().empty()) return failure(path, "no file name");
    const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    const std::filesystem::path temporary = temporaryBeside(path);

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return failure(path, errnoText());

    std::string why;
    if (!writeAll(fd, bytes)) {
        why = errnoText();
    } else if (::fsync(fd) != 0) {
        why = concat("fsync: ", errnoText());
    }
    if (::close(fd) != 0 && why.empty()) why = concat("close: ", errnoText());

    bool renamed = false;
    if (why.empty()) {
        if (mode == WriteMode::ReplaceExisting) {
            renamed = ::rename(temporary.c_str(), path.c_str()) == 0;
            if (!renamed) why = errnoText();
        } else {
            // link() refuses an existing name atomically, unlike a check followed by rename().
            if (::link(temporary.c_str(), path.c_str()) != 0) {
                why = errno == EEXIST ? std::string("a file of that name already exists") : errnoText();
            }
        }
    }
    // After link() or a failure the temporary name is still there.
    if (!renamed) ::unlink(temporary.c_str());
    if (!why.empty()) return failure(path, why);

    syncFolder(folder);
    return {};
}

} // namespace engine
