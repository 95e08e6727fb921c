#include "tests/support/TlsTestServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("TlsTestServer: ") + what);
}

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    require(ext != nullptr, "cannot make a certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

void writePem(const std::filesystem::path& file, const std::function<int(FILE*)>& write) {
    FILE* out = std::fopen(file.c_str(), "wb");
    require(out != nullptr, "cannot create a PEM file");
    int ok = write(out);
    require(std::fclose(out) == 0 && ok == 1, "cannot write a PEM file");
}

} // namespace

void writeSelfSignedCertificate(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    require(key != nullptr, "cannot make a key");
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::time(nullptr)));
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    addExtension(cert, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert, NID_subject_key_identifier, "hash");
    require(X509_sign(cert, key, EVP_sha256()) > 0, "cannot sign the certificate");
    writePem(certificateFile, [&](FILE* out) { return PEM_write_X509(out, cert); });
    writePem(keyFile, [&](FILE* out) { return PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr); });
    X509_free(cert);
    EVP_PKEY_free(key);
}

struct TlsTestServer::Impl {
    std::filesystem::path certificate;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = -1;
};

TlsTestServer::TlsTestServer(const std::filesystem::path& folder, std::vector<TlsTestRoute> routes)
    : impl_(std::make_unique<Impl>()) {
    impl_->certificate = folder / "server-cert.pem";
    const auto key = folder / "server-key.pem";
    writeSelfSignedCertificate(impl_->certificate, key);
    impl_->server = std::make_unique<httplib::SSLServer>(impl_->certificate.c_str(), key.c_str());
    require(impl_->server->is_valid(), "the server refused its certificate");
    auto& server = *impl_->server;
    // One request per connection, so stopping never waits on an idle kept-alive connection.
    server.set_keep_alive_max_count(1);
    for (auto& route : routes) {
        server.Get(route.path, [route](const httplib::Request&, httplib::Response& response) {
            response.status = route.status;
            response.set_content(route.body, "text/plain");
        });
    }
    impl_->port = server.bind_to_any_port("127.0.0.1");
    require(impl_->port > 0, "cannot bind a loopback port");
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() is only heard once the accept loop runs.
    for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TlsTestServer::~TlsTestServer() {
    impl_->server->stop();
    impl_->thread.join();
}

int TlsTestServer::port() const { return impl_->port; }

std::string TlsTestServer::url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

const std::filesystem::path& TlsTestServer::certificateFile() const { return impl_->certificate; }

} // namespace testsupport
