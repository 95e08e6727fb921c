#include "engine/platform/AtomicFile.h"

#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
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

// The writer's process id in a temporary's name (".NAME.tmp-PID-N"), if it is one.
std::optional<pid_t> temporaryWriter(const std::string& name) {
    const std::size_t mark = name.rfind(".tmp-");
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark == 0) return std::nullopt;
    const char* p = name.data() + mark + 5;
    const char* end = name.data() + name.size();
    pid_t pid = 0;
    unsigned counter = 0;
    auto [afterPid, e1] = std::from_chars(p, end, pid);
    if (e1 != std::errc() || pid <= 0 || afterPid == end || *afterPid != '-') return std::nullopt;
    auto [afterCounter, e2] = std::from_chars(afterPid + 1, end, counter);
    if (e2 != std::errc() || afterCounter != end) return std::nullopt;
    return pid;
}

// When the process started, in seconds since the epoch; nothing when that cannot be read.
std::optional<double> processStart(pid_t pid) {
    std::ifstream stat(concat("/proc/", pid, "/stat"));
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    // Field 22, counted after the name in parentheses (which may hold spaces).
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {}
    std::ifstream system("/proc/stat");
    std::string key;
    long long bootTime = -1;
    while (system >> key)
        if (key == "btime" && system >> bootTime) break;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    unsigned long long sinceBoot = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), sinceBoot);
    if (bootTime < 0 || ticks <= 0 || error != std::errc() || end != field.data() + field.size() || field.empty())
        return std::nullopt;
    return double(bootTime) + double(sinceBoot) / double(ticks);
}

// Whether the process that wrote a file last changed at `written` may still be running: a
// process of that id that started after the write is a later one with a reused id.
bool writerMayLive(pid_t pid, double written) {
    if (pid == ::getpid()) return true;
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    const auto started = processStart(pid);
    return !started || *started <= written + 1.0;
}

Failure failure(const std::filesystem::path& path, const std::string& why) {
    Failure failed{concat("cannot write '", path.string(), "': ", why)};
    Log::warning(failed.reason);
    return failed;
}

} // namespace

Result<> writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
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

std::size_t removeStaleTemporaries(const std::filesystem::path& folder) {
    std::error_code ec;
    std::size_t removed = 0;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto pid = temporaryWriter(name);
        struct stat st {};
        if (!pid || ::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const double written = double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) * 1e-9;
        if (writerMayLive(*pid, written)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
        else Log::warning(concat("cannot remove '", it->path().string(), "': ", errnoText()));
    }
    if (removed > 0)
        Log::info(concat("data folder: removed ", removed, " temporary file", removed == 1 ? "" : "s",
                         " of writes that never finished in ", folder.string()));
    return removed;
}

} // namespace engine
