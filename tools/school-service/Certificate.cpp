/*
 * Makes and keeps the key and self-signed certificate the service uses for TLS.
 * ensureCertificate() creates the folder, asks usable() whether the pair on disk still works, and
 * calls writeSelfSignedCertificate() only if it does not. That function builds everything in
 * memory, signs it, and passes each file to writePemFile(), which swaps it into place. OpenSSL
 * objects are held by smart pointers, so an exception from fail() or require() frees them on the
 * way out.
 */
#include "tools/school-service/Certificate.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

namespace school {
namespace {

// The free function is a template argument, so the deleter holds no data and the pointer stays as
// small as a raw one.
template <typename T, void (*Free)(T*)> struct Freer {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;
using BignumPtr = std::unique_ptr<BIGNUM, Freer<BIGNUM, BN_free>>;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("school-service: " + what); }

void require(bool ok, const char* what) {
    if (!ok) fail(what);
}

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is passed as both issuer and subject because it signs itself. The "hash" key
    // identifier is computed from the subject's public key, so the key must be set before that
    // extension is added.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    require(ext != nullptr, "cannot make a certificate extension");
    const int added = X509_add_ext(cert, ext, -1);
    // X509_add_ext() stores a copy, so this one is freed in either case, and before require() can
    // throw.
    X509_EXTENSION_free(ext);
    require(added == 1, "cannot add a certificate extension");
}

// A random positive 63-bit serial, so two certificates made in the same second still differ.
void setRandomSerial(X509* cert) {
    unsigned char bytes[8];
    require(RAND_bytes(bytes, sizeof bytes) == 1, "cannot make a random serial number");
    // The bytes are read with the highest first, so clearing this bit keeps the number below 2^63:
    // a leading 0xff becomes 0x7f.
    bytes[0] &= 0x7f;
    BignumPtr serial(BN_bin2bn(bytes, sizeof bytes, nullptr));
    require(serial != nullptr && BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert)) != nullptr,
            "cannot set the serial number");
}

// Writes `file` whole or not at all: into a temporary file beside it, then renamed over it.
void writePemFile(const std::filesystem::path& file, mode_t mode, const std::function<int(FILE*)>& write) {
    // In the same folder, and so normally on the same file system, which rename() needs to replace
    // the target in one step.
    const std::filesystem::path temporary = file.string() + ".part";
    ::unlink(temporary.c_str());
    // O_EXCL insists on a new file, which is why a leftover from an interrupted run is unlinked
    // first. The mode applies from creation, so the private key is at no moment readable by
    // others.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) fail("cannot create " + temporary.string() + ": " + std::strerror(errno));
    FILE* out = ::fdopen(fd, "wb");
    if (out == nullptr) {
        ::close(fd);
        ::unlink(temporary.c_str());
        fail("cannot write " + temporary.string());
    }
    // fflush() moves the data from the stdio buffer to the system and fsync() from there to the
    // disk, so they must run in this order, and before the rename.
    const bool written = write(out) == 1 && std::fflush(out) == 0 && ::fsync(fd) == 0;
    // Closes even after a failed write, and closes `fd` too, which belongs to the stream since
    // fdopen().
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), file.c_str()) != 0) {
        // Taken before unlink(), which may overwrite errno.
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        fail("cannot write " + file.string() + ": " + reason);
    }
}

// Returns null both when the file cannot be opened and when it does not parse. The caller owns the
// result.
template <typename T> T* readPem(const std::filesystem::path& file, T* (*read)(FILE*, T**, pem_password_cb*, void*)) {
    FILE* in = std::fopen(file.c_str(), "rb");
    if (in == nullptr) return nullptr;
    T* value = read(in, nullptr, nullptr, nullptr);
    std::fclose(in);
    return value;
}

// True when both files load, belong together and the certificate is valid now and for a day more.
bool usable(const CertificateFiles& files) {
    CertPtr cert(readPem<X509>(files.certificate, PEM_read_X509));
    KeyPtr key(readPem<EVP_PKEY>(files.key, PEM_read_PrivateKey));
    if (!cert || !key || X509_check_private_key(cert.get(), key.get()) != 1) return false;
    std::time_t tomorrow = std::time(nullptr) + 24 * 3600;
    // X509_cmp_time() returns 0 on error, so the strict comparisons make an unreadable date count
    // as unusable. A certificate made for 1 day ends exactly 24 hours after its creation, which is
    // not later than `tomorrow`, so it is replaced.
    return X509_cmp_current_time(X509_get0_notBefore(cert.get())) < 0 &&
           X509_cmp_time(X509_get0_notAfter(cert.get()), &tomorrow) > 0;
}

} // namespace

void writeSelfSignedCertificate(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile,
                                int days) {
    require(days > 0, "a certificate must be valid for at least one day");
    KeyPtr key(EVP_EC_gen("P-256"));
    require(key != nullptr, "cannot make a key");
    CertPtr cert(X509_new());
    require(cert != nullptr, "cannot make a certificate");
    X509* c = cert.get();
    // Versions are counted from zero, so 2 means X.509 v3, the one that allows extensions.
    X509_set_version(c, 2);
    setRandomSerial(c);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    // Counted from now and not from notBefore, so the hour of backdating does not shorten the
    // `days`.
    X509_time_adj_ex(X509_getm_notAfter(c), days, 0, nullptr);
    X509_set_pubkey(c, key.get());
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(c, name);
    // Clients match an address against the IP entry and a name against the DNS entry, so both are
    // needed.
    addExtension(c, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    addExtension(c, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(c, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(c, NID_subject_key_identifier, "hash");
    // The signature covers all fields set above, so it must come last. The call returns the
    // signature's size, or 0 on failure.
    require(X509_sign(c, key.get(), EVP_sha256()) > 0, "cannot sign the certificate");
    // The key first: a certificate on disk never names a key that is not there yet.
    writePemFile(keyFile, 0600, [&](FILE* out) {
        return PEM_write_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    // If this write fails, the new key is left beside the old certificate. usable() sees that they
    // do not match, and the next ensureCertificate() makes both again.
    writePemFile(certificateFile, 0644, [&](FILE* out) { return PEM_write_X509(out, c); });
}

CertificateFiles ensureCertificate(const std::filesystem::path& folder, int days) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) fail("cannot make the certificate folder " + folder.string() + ": " + error.message());
    CertificateFiles files{folder / "school-service-cert.pem", folder / "school-service-key.pem"};
    // `days` matters only when a pair is made; a usable one is kept whatever its lifetime was.
    if (!usable(files)) writeSelfSignedCertificate(files.certificate, files.key, days);
    return files;
}

} // namespace school
