#pragma once
// An HTTPS server on loopback for tests of the web client: a self-signed certificate for
// "localhost" and 127.0.0.1 is made at start into a given folder, and fixed answers are
// served from a thread until the server is destroyed.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct TlsTestRoute {
    std::string path;
    int status;
    std::string body;
};

class TlsTestServer {
public:
    TlsTestServer(const std::filesystem::path& folder, std::vector<TlsTestRoute> routes);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    int port() const;
    // "https://127.0.0.1:<port><path>"
    std::string url(std::string_view path) const;
    // The server's certificate (PEM), which a client may choose to trust.
    const std::filesystem::path& certificateFile() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Writes a self-signed certificate and its private key (PEM) for "localhost" and 127.0.0.1,
// valid for a day (school::writeSelfSignedCertificate).
void writeSelfSignedCertificate(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile);

} // namespace testsupport
