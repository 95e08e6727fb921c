#pragma once
// The web client: GET requests advanced by pump() once a frame on the main thread without ever
// blocking it. TLS is always verified, peer and host name. The transfers themselves are libcurl's,
// in the web client's late module (WebTransport.h), which the first request waits for; until then
// nothing here needs it, so making the client and setting its trust cost the first frame nothing.
#include "engine/platform/WebRequest.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class WebTransport;
struct WebTransferEnd;

class WebClient {
public:
    // Bodies beyond this are refused, so a wayward server cannot exhaust memory.
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

    WebClient();
    // Requests still running end as done with WebError::Other.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // The process-wide client; made on first call unless one was set.
    static WebClient& current();
    static void setCurrent(std::unique_ptr<WebClient> client);

    // Starts a GET (http or https, no extra headers, no body). The request is done after some pump().
    std::shared_ptr<WebRequest> get(std::string url);

    // Advances every running request and finishes those that ended. Never blocks.
    void pump();

    std::size_t runningCount() const { return running_.size(); }

    // Percent-encodes a query value (UTF-8 bytes; everything but A-Z a-z 0-9 - . _ ~ becomes %XX),
    // so user input never changes the shape of a URL.
    static std::string escape(std::string_view value);

    // Trusts one more certificate (PEM file: a CA or a self-signed server certificate) besides
    // the system's store, for requests started afterwards. An empty path goes back to the system's
    // store alone. False, with a log line (and the trust unchanged), if the file holds no certificate.
    bool setExtraTrustedCertificate(const std::filesystem::path& pemFile);

    // Where the system's CA bundle is, when it is not the one libcurl was built with (another
    // platform, a test). An empty path goes back to libcurl's own. False if the file holds no certificate.
    bool setSystemTrustStore(const std::filesystem::path& pemBundle);

    // For requests started afterwards: the whole request, and the connection (with the TLS handshake).
    void setTimeouts(std::chrono::milliseconds total, std::chrono::milliseconds connect);

private:
    // The transport, made on first need (waiting for its module); nullptr when it cannot be had.
    WebTransport* transport();
    void finish(std::uint64_t id, WebTransferEnd end);
    void rebuildTrustBundle();

    std::unique_ptr<WebTransport> transport_;
    bool transportTried_ = false;
    std::map<std::uint64_t, std::shared_ptr<WebRequest>> running_;
    std::uint64_t nextId_ = 1;
    bool bundleStale_ = false;  // the trust changed since the bundle was made

    std::filesystem::path systemStore_; // empty: libcurl's built-in bundle
    std::string extraCertificate_;      // PEM, or empty
    std::string trustBundle_;           // what requests trust, in PEM; empty: libcurl's own bundle as is
    std::chrono::milliseconds totalTimeout_{30000};
    std::chrono::milliseconds connectTimeout_{10000};
};

} // namespace engine
