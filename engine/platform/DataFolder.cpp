/*
 * Keeps the app's files in one folder, building a path only from a name that has passed
 * isSafeName(). The folder is made when a listing, a write or path() first needs it; reading,
 * deleting and looking up a name do not create it. Both kinds of write meet in writeBeside(),
 * which fills a temporary file, syncs it, gives it its final name and then syncs the folder. The
 * process-wide instance is held in one static pointer that current() fills on demand and
 * setCurrent() swaps.
 */
#include "engine/platform/DataFolder.h"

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

// A static inside the function is built at first use, so it is ready even for callers that run
// before main.
std::unique_ptr<DataFolder>& currentFolder() {
    static std::unique_ptr<DataFolder> folder;
    return folder;
}

std::string errnoText() { return std::strerror(errno); }

// A variable that is set but empty counts as unset.
const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// write() may take fewer bytes than offered: if it takes 60 of 100, the next round offers the 40
// from offset 60. An interrupted call is simply repeated, and an empty span succeeds without a
// call.
bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The rename itself is only durable once the folder's entry list is on disk.
void syncFolder(const std::filesystem::path& folder) {
    // Best effort: the file already has its final name by now, so a failure here does not fail the
    // write.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path DataFolder::defaultPath() {
    if (const char* dir = nonEmptyEnv("MEADOW_DATA_DIR")) return dir;
    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "meadow-steps";
    const char* home = nonEmptyEnv("HOME");
    if (!home) {
        // Without HOME the user's entry in the password database gives the home folder.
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

// Only success is remembered, so a failed creation is tried, and logged, again at the next call. A
// folder that already exists is no error.
bool DataFolder::ensureCreated() const {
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

// Returns the path even when the folder could not be created; the log line is then the only sign.
const std::filesystem::path& DataFolder::path() const {
    ensureCreated();
    return root_;
}

// ".." is refused anywhere, so "a..b" fails too, while ".hidden" passes. "." would name the folder
// itself, and a NUL would cut the name short in the system calls.
bool DataFolder::isSafeName(std::string_view name) {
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
    // fnmatch() needs a terminated string, which a string_view does not promise.
    const std::string glob(pattern);
    std::error_code ec;
    // The error_code forms end the loop on a failure instead of throwing; the names found so far
    // are still returned.
    for (std::filesystem::directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = it->path().filename().string();
        if (::fnmatch(glob.c_str(), name.c_str(), FNM_PERIOD) == 0) names.push_back(std::move(name));
    }
    if (ec) Log::warning(concat("data folder: cannot list ", root_.string(), ": ", ec.message()));
    std::sort(names.begin(), names.end());
    return names;
}

bool DataFolder::exists(std::string_view name) const {
    if (!isSafeName(name)) return false;
    struct stat info {};
    // lstat() does not follow links, so a dangling symbolic link counts as present, just as link()
    // in writeBeside() finds the name taken.
    return ::lstat((root_ / name).c_str(), &info) == 0;
}

bool DataFolder::remove(std::string_view name) const {
    if (!checkName(name, "delete")) return false;
    if (::unlink((root_ / name).c_str()) == 0) return true;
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
    // The size is only a hint to save reallocations. The loop below reads to the end of the file,
    // so one that has grown since is still read whole.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::warning(concat("data folder: cannot read ", name, ": ", errnoText()));
            ::close(fd);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    // An empty file gives an empty vector, not nullopt.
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
    const std::filesystem::path target = root_ / name;
    // Hidden, so listings never show a half-written file.
    std::string temp = (root_ / concat(".", name, ".XXXXXX")).string();
    // mkostemp() replaces the X's in temp itself, so temp then holds the real name for the rename,
    // link or unlink. Being in the same folder keeps both names on one file system, which rename()
    // and link() need.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Log::error(concat("data folder: cannot write ", name, ": ", errnoText()));
        return false;
    }
    // The data must be on disk before the final name points at it; otherwise a crash could leave
    // that name on an empty or partial file.
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close() can report a write error that came late.
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        Log::error(concat("data folder: cannot write ", name, ": ", errnoText()));
        ::unlink(temp.c_str());
        return false;
    }
    if (replace) {
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            Log::error(concat("data folder: cannot write ", name, ": ", errnoText()));
            ::unlink(temp.c_str());
            return false;
        }
    } else {
        // link() refuses an existing name atomically, which a check before rename() cannot.
        int linked = ::link(temp.c_str(), target.c_str());
        // Saved because unlink() may overwrite errno. After a successful link the file has two
        // names, and unlink() removes just the temporary one.
        int linkError = errno;
        ::unlink(temp.c_str());
        if (linked != 0) {
            if (linkError == EEXIST)
                Log::warning(concat("data folder: not writing ", name, ": a file of that name exists"));
            else
                Log::error(concat("data folder: cannot write ", name, ": ", std::strerror(linkError)));
            return false;
        }
    }
    syncFolder(root_);
    return true;
}

// The name is free only at the moment of the check; writeNew() is what refuses one taken since. An
// unsafe name counts as absent in exists(), so it is returned as it is and refused at the write.
std::string DataFolder::uniqueName(std::string_view stem, std::string_view extension) const {
    std::string name = concat(stem, extension);
    for (int n = 2; exists(name); ++n) name = concat(stem, "-", n, extension);
    return name;
}

} // namespace engine
