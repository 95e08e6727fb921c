/*
 * Decides whether a module file matches what its build recorded, returning an empty string when it
 * does and otherwise a reason that starts with the module's path. The file is opened once, and its
 * size, headers and digest all come through that one descriptor. Tests run from cheap to costly:
 * file kind, ELF headers, the record beside the module, the recorded size, and last a hash over
 * the whole content. Because the headers are judged before the record, a truncated or foreign file
 * gets a specific reason instead of a bare mismatch.
 */
#include "engine/platform/LateModuleCheck.h"

#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

// Owns the descriptor, so copying is deleted: two owners would close the same number twice. A
// failed open shows only as a negative fd, which callers test.
struct File {
    int fd = -1;
    explicit File(const std::filesystem::path& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File() {
        if (fd >= 0) ::close(fd);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // True only when all `size` bytes arrived. pread may deliver fewer, so the loop goes on from
    // where it stopped; end of file before that is a failure.
    bool readAt(void* into, std::size_t size, std::uint64_t offset) const {
        auto* bytes = static_cast<char*>(into);
        while (size > 0) {
            const ssize_t n = ::pread(fd, bytes, size, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            bytes += n;
            size -= static_cast<std::size_t>(n);
            offset += static_cast<std::uint64_t>(n);
        }
        return true;
    }
};

// The machine the running executable was built for: the module must match it.
int ownMachine() {
    // Worked out once per process. A failure is kept as -1, which no 16-bit e_machine equals, so
    // each module is then refused as built for another machine.
    static const int machine = [] {
        File self("/proc/self/exe");
        Header h{};
        return self.fd >= 0 && self.readAt(&h, sizeof h, 0) ? int(h.e_machine) : -1;
    }();
    return machine;
}

// Why the ELF headers do not fit this process or this file; empty when they do.
std::string elfTrouble(const File& file, std::uint64_t size) {
    Header h{};
    if (size < sizeof h || !file.readAt(&h, sizeof h, 0)) return "too short to be a shared module";
    if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
    const bool native = h.e_ident[EI_CLASS] == (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) &&
                        h.e_ident[EI_DATA] == (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB);
    if (!native || h.e_machine != ownMachine()) return "built for another machine";
    if (h.e_type != ET_DYN) return "not a shared module";
    if (h.e_phentsize != sizeof(ProgramHeader) || h.e_phnum == 0) return "its program headers are damaged";

    // Everything the headers place in the file must lie inside it.
    std::uint64_t needed = h.e_phoff + std::uint64_t(h.e_phnum) * h.e_phentsize;
    // Counting the section table catches a cut that leaves the segments whole: 10 entries of 64
    // bytes at offset 1000 need 1640 bytes.
    if (h.e_shoff != 0) needed = std::max(needed, h.e_shoff + std::uint64_t(h.e_shnum) * h.e_shentsize);
    std::vector<ProgramHeader> segments(h.e_phnum);
    // When the table itself reaches past the end it is not read, and the size message below
    // reports the shortfall.
    if (needed <= size && !file.readAt(segments.data(), segments.size() * sizeof(ProgramHeader), h.e_phoff))
        return "its program headers cannot be read";
    if (needed <= size)
        for (const auto& p : segments) needed = std::max<std::uint64_t>(needed, p.p_offset + p.p_filesz);
    if (needed > size) return concat("cut short: its headers reach byte ", needed, ", the file has ", size);
    return {};
}

std::string sha256Hex(const File& file, std::uint64_t size) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
    std::vector<char> buffer(1 << 16);
    for (std::uint64_t at = 0; at < size;) {
        // The last piece is shorter: 70000 bytes are hashed as 65536 and then 4464.
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), size - at));
        if (!file.readAt(buffer.data(), n, at) || EVP_DigestUpdate(ctx.get(), buffer.data(), n) != 1) return {};
        at += n;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return {};
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so byte 0xA7 becomes "a7"; readRecord lowers its digest to match this
        // case.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

struct Record {
    std::uint64_t size = 0;
    std::string sha256;
    bool complete = false;
};

Record readRecord(const std::filesystem::path& path) {
    Record r;
    std::ifstream in(path);
    std::string key;
    bool hasSize = false;
    while (in >> key) {
        // The two keys may come in either order; an unknown key ends the reading.
        if (key == "size" && in >> r.size) hasSize = true;
        else if (key == "sha256") in >> r.sha256;
        else break;
    }
    for (char& c : r.sha256) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // SHA-256 gives 32 bytes, hence 64 digits. This also means the empty string sha256Hex returns
    // on failure cannot equal a complete record's digest, so a read error ends in refusal.
    r.complete = hasSize && r.sha256.size() == 64;
    return r;
}

} // namespace

std::string checkLateModule(const std::filesystem::path& module) {
    const auto refuse = [&](const std::string& why) { return concat(module.string(), ": ", why); };
    File file(module);
    if (file.fd < 0) return refuse(std::strerror(errno));
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return refuse("not a regular file");
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (std::string why = elfTrouble(file, size); !why.empty()) return refuse(why);

    const std::filesystem::path recordPath = module.string() + kLateModuleRecordSuffix;
    const Record record = readRecord(recordPath);
    if (!record.complete) return refuse(concat("no readable record of the build beside it (", recordPath.filename().string(), ")"));
    if (record.size != size)
        return refuse(concat("its size (", size, " bytes) is not the ", record.size, " bytes the build recorded"));
    if (sha256Hex(file, size) != record.sha256) return refuse("its contents are not what the build recorded");
    return {};
}

} // namespace engine
