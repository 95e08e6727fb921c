/*
 * Stores files side by side in one folder and takes plain names for them, refusing those that
 * could lead elsewhere. The folder is picked from the environment unless one is set, and is
 * created when a listing, a write or path() first needs it. Reads and deletions go straight to the
 * file, and a missing one is no cause for a log line. Both kinds of write meet in writeBeside(),
 * which differs between them just in whether an existing file may be replaced.
 */
#include "engine/platform/DataFolder.h"

#include "engine/platform/AtomicFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::unique_ptr<DataFolder>& currentFolder() {
    static std::unique_ptr<DataFolder> folder;
    return folder;
}

std::string errnoText() { return std::strerror(errno); }

// A variable that is set but empty counts as unset, so the next choice gets its turn.
const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path DataFolder::defaultPath() {
    // The first match wins, and this one is used as it stands, even if relative. With just HOME=/h
    // set, the result is /h/.local/share/meadow-steps.
    if (const char* dir = nonEmptyEnv("MEADOW_DATA_DIR")) return dir;
    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "meadow-steps";
    const char* home = nonEmptyEnv("HOME");
    if (!home) {
        // The string belongs to the system's passwd storage, which a later lookup may overwrite;
        // it is turned into a path below before that can happen.
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    }
    if (!home) {
        Log::warning("data folder: no home folder known; using ./meadow-steps-data");
        return std::filesystem::current_path() / "meadow-steps-data";
    }
    return std::filesystem::path(home) / ".local" / "share" / "meadow-steps";
}

DataFolder& DataFolder::current() {
    auto& folder = currentFolder();
    if (!folder) folder = std::make_unique<DataFolder>(defaultPath());
    return *folder;
}

void DataFolder::setCurrent(std::unique_ptr<DataFolder> folder) { currentFolder() = std::move(folder); }

bool DataFolder::ensureCreated() const {
    // Only success is remembered: a failed creation is tried again at the next call, but a folder
    // deleted after success is not noticed.
    if (created_) return true;
    std::error_code ec;
    std::filesystem::create_directories(root_, ec);
    if (ec || !std::filesystem::is_directory(root_, ec)) {
        Log::error(concat("data folder: cannot create ", root_.string(), ": ", ec.message()));
        return false;
    }
    created_ = true;
    return true;
}

// Returns the root even if it could not be created; the log line is then the only sign of it.
const std::filesystem::path& DataFolder::path() const {
    ensureCreated();
    return root_;
}

bool DataFolder::isSafeName(std::string_view name) {
    // Two dots are refused anywhere, so "a..b" fails too. A zero byte would end the C string
    // early: "a\0b" would reach the file "a".
    return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

namespace {
bool checkName(std::string_view name, std::string_view action) {
    if (DataFolder::isSafeName(name)) return true;
    Log::warning(concat("data folder: refused to ", action, " '", name, "': not a plain file name"));
    return false;
}
} // namespace

std::vector<std::string> DataFolder::list(std::string_view pattern) const {
    std::vector<std::string> names;
    if (!ensureCreated()) return names;
    const std::string glob(pattern);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        // FNM_PERIOD makes a leading dot match just a literal dot, so "*" finds a.txt but not
        // .a.txt. This is what keeps the hidden files of unfinished writes out of listings.
        if (::fnmatch(glob.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(std::move(name));
    }
    // The names read before the error are still returned, so a listing can be incomplete.
    if (ec) Log::warning(concat("data folder: cannot list ", root_.string(), ": ", ec.message()));
    std::sort(names.begin(), names.end());
    return names;
}

bool DataFolder::exists(std::string_view name) const {
    if (!isSafeName(name)) return false;
    struct stat info {};
    // lstat does not follow links, so a link to nowhere still counts as taken. Any failure, not
    // just a missing file, reads as absent.
    return ::lstat((root_ / name).c_str(), &info) == 0;
}

bool DataFolder::remove(std::string_view name) const {
    if (!checkName(name, "delete")) return false;
    if (::unlink((root_ / name).c_str()) == 0) return true;
    // A file that was already gone also returns false, but without a warning.
    if (errno != ENOENT) Log::warning(concat("data folder: cannot delete ", name, ": ", errnoText()));
    return false;
}

std::optional<std::vector<std::uint8_t>> DataFolder::read(std::string_view name) const {
    if (!checkName(name, "read")) return std::nullopt;
    int fd = ::open((root_ / name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) Log::warning(concat("data folder: cannot read ", name, ": ", errnoText()));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    struct stat info {};
    // The size is merely a hint that saves reallocations. The loop reads until the end, so a file
    // that changes length meanwhile is still read as far as it goes.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the call before it read anything; trying again loses no bytes.
            if (errno == EINTR) continue;
            // Logged before the close, which could overwrite errno.
            Log::warning(concat("data folder: cannot read ", name, ": ", errnoText()));
            ::close(fd);
            // The part already read is dropped, so callers never take it for the whole file. An
            // empty file gives an empty vector instead.
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

bool DataFolder::write(std::string_view name, std::span<const std::uint8_t> bytes) const {
    return writeBeside(name, bytes, true);
}

bool DataFolder::writeNew(std::string_view name, std::span<const std::uint8_t> bytes) const {
    return writeBeside(name, bytes, false);
}

bool DataFolder::writeBeside(std::string_view name, std::span<const std::uint8_t> bytes, bool replace) const {
    if (!checkName(name, "write")) return false;
    if (!ensureCreated()) return false;
    // Whole or not at all, beside the target under a hidden name, so listings never show it half-written.
    return writeFileAtomically(root_ / name, bytes, replace ? WriteMode::ReplaceExisting : WriteMode::KeepExisting).ok();
}

// For "shot" and ".png" it tries shot.png, then shot-2.png, shot-3.png and so on. The name is not
// reserved, so another writer can take it first; writeNew() will not replace that file. An unsafe
// name counts as not existing and comes back at once, to be refused by the write.
std::string DataFolder::uniqueName(std::string_view stem, std::string_view extension) const {
    std::string name = concat(stem, extension);
    for (int n = 2; exists(name); ++n) name = concat(stem, "-", n, extension);
    return name;
}

} // namespace engine
