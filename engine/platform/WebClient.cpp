/*
 * Keeps the GET requests that are under way in a table keyed by a rising id, between callers who
 * hold a shared WebRequest and a transport that knows just the id. get() makes the transport at
 * first need, brings the trust bundle up to date and starts a transfer; pump() lets the transport
 * report what ended, and finish() turns each report into the request's final state. The trust
 * setters only mark the bundle stale, so they work before a transport exists. Nothing here locks,
 * so calls belong on one thread.
 */
#include "engine/platform/WebClient.h"

#include "engine/core/Log.h"
#include "engine/platform/WebTransport.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace engine {

namespace {

constexpr const char* kSystemBundleFallback = "/etc/ssl/certs/ca-certificates.crt";

std::unique_ptr<WebClient>& currentClient() {
    static std::unique_ptr<WebClient> client;
    return client;
}

// An empty file gives an empty string; nullopt means it could not be opened or a read failed
// midway.
std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// Reads until the first failure, so the count stops at the end of the text or at a damaged
// certificate. Text without any certificate gives 0, which the callers take as a refusal.
int countCertificates(const std::string& pem) {
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return 0;
    int count = 0;
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        X509_free(cert);
        ++count;
    }
    BIO_free(bio);
    return count;
}

} // namespace

constinit ModuleFunction<WebTransportMaker, LateModule::Which::WebClient> makeWebTransport;

WebClient::WebClient() = default;

WebClient::~WebClient() {
    // Callers may still hold these requests after the client is gone. Ending them here keeps a
    // sequence that waits for one from waiting forever.
    for (auto& [id, request] : running_)
        request->finish(WebError::Other, 0, "the web client was closed before the answer came");
    running_.clear();
}

WebTransport* WebClient::transport() {
    if (!transportTried_) {
        // Set before the attempt, so a failure is remembered too: later requests fail at once,
        // without a second wait for the module or another error line.
        transportTried_ = true;
        if (WebTransportMaker* make = makeWebTransport.get()) transport_ = make();
        if (!transport_) Log::error("web client: the web transfers cannot start; every request will fail");
    }
    return transport_.get();
}

WebClient& WebClient::current() {
    auto& client = currentClient();
    if (!client) client = std::make_unique<WebClient>();
    return *client;
}

// The former client is destroyed here, which ends its running requests and leaves references from
// current() dangling. After a null client, current() makes a fresh one.
void WebClient::setCurrent(std::unique_ptr<WebClient> client) { currentClient() = std::move(client); }

bool WebClient::setExtraTrustedCertificate(const std::filesystem::path& pemFile) {
    std::string extra;
    if (!pemFile.empty()) {
        auto text = readWholeFile(pemFile.string());
        if (!text || countCertificates(*text) == 0) {
            Log::error(concat("web client: ", pemFile.string(), " holds no readable PEM certificate; not trusting it"));
            return false;
        }
        extra = std::move(*text);
        Log::info(concat("web client: trusting ", pemFile.string(), " besides the system's certificates"));
    }
    extraCertificate_ = std::move(extra);
    bundleStale_ = true;
    return true;
}

bool WebClient::setSystemTrustStore(const std::filesystem::path& pemBundle) {
    if (!pemBundle.empty()) {
        auto text = readWholeFile(pemBundle.string());
        if (!text || countCertificates(*text) == 0) {
            Log::error(concat("web client: ", pemBundle.string(), " holds no readable PEM certificate"));
            return false;
        }
    }
    // Just the path is kept, unlike the extra certificate, whose text is held in memory. The file
    // is read again at the rebuild, and what it holds then is what counts.
    systemStore_ = pemBundle;
    bundleStale_ = true;
    return true;
}

// Made at the next request, where the transport knows the built-in bundle's place.
void WebClient::rebuildTrustBundle() {
    bundleStale_ = false;
    trustBundle_.clear();
    // With neither setting in use the bundle stays empty, which tells the transport to use its
    // built-in one.
    if (extraCertificate_.empty() && systemStore_.empty()) return;
    // libcurl takes one CA bundle (a bundle in memory replaces its file), so the extra
    // certificate goes after the system's own.
    std::string builtIn = systemStore_.empty() && transport_ ? transport_->builtInTrustBundle() : std::string();
    if (builtIn.empty()) builtIn = kSystemBundleFallback;
    const std::string systemPath = systemStore_.empty() ? builtIn : systemStore_.string();
    auto system = readWholeFile(systemPath);
    if (!system) Log::warning(concat("web client: cannot read the system CA bundle ", systemPath));
    trustBundle_ = system.value_or("");
    // Without this newline the last END line and the extra certificate's BEGIN line would run
    // together, and a PEM reader would miss the added certificate.
    if (!trustBundle_.empty() && trustBundle_.back() != '\n') trustBundle_ += '\n';
    trustBundle_ += extraCertificate_;
}

void WebClient::setTimeouts(std::chrono::milliseconds total, std::chrono::milliseconds connect) {
    totalTimeout_ = total;
    connectTimeout_ = connect;
}

std::string WebClient::escape(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // As a plain char, a byte from 0x80 up can be negative, and the shift below would then
        // index before kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // High half first: a space (0x20) becomes %20, and the two UTF-8 bytes C3 A9 become
            // %C3%A9.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// The result is never null. A request that cannot start comes back already finished with
// WebError::Other, so callers handle it like one that failed later.
std::shared_ptr<WebRequest> WebClient::get(std::string url) {
    auto request = std::make_shared<WebRequest>(url);
    WebTransport* transfers = transport();
    if (!transfers) {
        request->finish(WebError::Other, 0, "the web client could not start the request");
        return request;
    }
    if (bundleStale_) rebuildTrustBundle();
    WebTransferSetup setup;
    setup.url = std::move(url);
    // This is a view of trustBundle_, not a copy; the next rebuild changes the text under it.
    setup.trustBundle = trustBundle_;
    setup.total = totalTimeout_;
    setup.connect = connectTimeout_;
    setup.maxBodyBytes = kMaxBodyBytes;
    // The id is used up even if the start fails, so a late report can't be mistaken for a newer
    // request's.
    const std::uint64_t id = nextId_++;
    if (!transfers->start(id, setup)) {
        request->finish(WebError::Other, 0, "the web client could not start the request");
        Log::warning(concat("web client: could not start a request to ", transfers->hostOf(request->url())));
        return request;
    }
    running_.emplace(id, request);
    return request;
}

void WebClient::pump() {
    if (running_.empty() || !transport_) return;
    transport_->pump([this](std::uint64_t id, WebTransferEnd end) { finish(id, std::move(end)); });
}

void WebClient::finish(std::uint64_t id, WebTransferEnd end) {
    auto found = running_.find(id);
    // An id no longer in the table, such as one reported twice, is ignored.
    if (found == running_.end()) return;
    // Taken out of the table before the entry goes, so the request lives to the end of this method
    // even if its caller has dropped it.
    std::shared_ptr<WebRequest> request = std::move(found->second);
    running_.erase(found);

    WebError error = end.error;
    std::string message = std::move(end.message);
    if (error == WebError::None) {
        // To the transport an answer with status 404 is a transfer that worked; here it becomes an
        // Http error. A 302 stays a success, as redirects are not followed.
        if (end.status >= 400) {
            error = WebError::Http;
            message = concat("the server answered with status ", end.status);
        }
    } else if (end.tooLarge) {
        message = concat("the answer is larger than ", kMaxBodyBytes, " bytes");
    }
    // Stored for failures as well, and before finish(), so the body is in place when the request
    // is reported as ended.
    request->body_ = std::move(end.body);
    if (error != WebError::None)
        Log::warning(concat("web client: request to ", transport_->hostOf(request->url()), " failed (", toString(error),
                            "): ", message));
    request->finish(error, end.status, std::move(message));
}

} // namespace engine
