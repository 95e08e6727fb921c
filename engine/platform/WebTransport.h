#pragma once
// What the web client needs of an HTTP library: GET transfers started and advanced without
// blocking. libcurl and the ~25 libraries it brings serve it (CurlWebTransport.cpp), built into a
// late module of their own, `meadow-web-client.so`, which the app loads after its first frame
// (platform/LateModule.h): no screen before the login needs the network. Builds that link the
// late code in (tests, benchmarks) have it before main.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/LateModule.h"
#include "engine/platform/WebRequest.h"

namespace engine {

struct WebTransferSetup {
    std::string url;
    std::string_view trustBundle;  // PEM that replaces the built-in CA bundle; empty: that bundle
    std::chrono::milliseconds total{0};
    std::chrono::milliseconds connect{0};
    std::size_t maxBodyBytes = 0;  // a longer answer ends the transfer as failed
};

struct WebTransferEnd {
    WebError error = WebError::None;
    long status = 0;  // 0 when no answer came
    std::string body;
    std::string message;  // why it failed, for a log line
    bool tooLarge = false;  // ended for an answer over maxBodyBytes
};

class WebTransport {
public:
    using Ended = std::function<void(std::uint64_t id, WebTransferEnd end)>;

    virtual ~WebTransport() = default;
    // Begins a GET of http or https, TLS verified (peer and host name), no redirects followed.
    // False when it cannot begin.
    virtual bool start(std::uint64_t id, const WebTransferSetup& setup) = 0;
    // Advances every running transfer without blocking; `ended` hears of each that ended.
    virtual void pump(const Ended& ended) = 0;
    // Transfers not ended are dropped with the transport.

    // The host of an address (the only part of it log lines show), or "(unknown host)".
    virtual std::string hostOf(const std::string& url) = 0;
    // The CA bundle the library was built to use, the system's store; empty when unknown.
    virtual std::string builtInTrustBundle() = 0;
};

using WebTransportMaker = std::unique_ptr<WebTransport>();
// Filled as the web client's module loads; its first user waits for it (empty when it cannot load).
extern ModuleFunction<WebTransportMaker, LateModule::Which::WebClient> makeWebTransport;

} // namespace engine
