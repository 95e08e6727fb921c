// The web client's transfers on libcurl's multi interface: the web client's late module.
#include "engine/platform/WebTransport.h"

#include <curl/curl.h>

#include <map>
#include <mutex>

namespace engine {
namespace {

struct ErrorKind {
    CURLcode code;
    WebError error;
};
// Codes without a row here, such as CURLE_WRITE_ERROR, come out of errorFor() as WebError::Other.
constexpr ErrorKind kErrorKinds[] = {
    {CURLE_COULDNT_RESOLVE_PROXY, WebError::NoConnection},
    {CURLE_COULDNT_RESOLVE_HOST, WebError::NoConnection},
    {CURLE_COULDNT_CONNECT, WebError::NoConnection},
    {CURLE_OPERATION_TIMEDOUT, WebError::Timeout},
    {CURLE_SSL_CONNECT_ERROR, WebError::Tls},
    {CURLE_PEER_FAILED_VERIFICATION, WebError::Tls},
    {CURLE_SSL_CERTPROBLEM, WebError::Tls},
    {CURLE_SSL_CIPHER, WebError::Tls},
    {CURLE_SSL_CACERT_BADFILE, WebError::Tls},
    {CURLE_SSL_ISSUER_ERROR, WebError::Tls},
    {CURLE_SSL_PINNEDPUBKEYNOTMATCH, WebError::Tls},
    {CURLE_SSL_INVALIDCERTSTATUS, WebError::Tls},
    {CURLE_SSL_CRL_BADFILE, WebError::Tls},
    {CURLE_SSL_ENGINE_NOTFOUND, WebError::Tls},
    {CURLE_SSL_ENGINE_SETFAILED, WebError::Tls},
    {CURLE_SSL_ENGINE_INITFAILED, WebError::Tls},
    {CURLE_SSL_CLIENTCERT, WebError::Tls},
};

WebError errorFor(CURLcode code) {
    if (code == CURLE_OK) return WebError::None;
    for (const auto& kind : kErrorKinds)
        if (kind.code == code) return kind.error;
    return WebError::Other;
}

// One running request. libcurl holds raw pointers to this object and to its errorBuffer, so it
// must stay at one address and outlive its easy handle; that is why it lives behind a unique_ptr.
struct Transfer {
    std::uint64_t id = 0;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBody = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// libcurl's write callback, called once for each chunk of the body. A chunk that would pass
// maxBody is dropped whole: with a limit of 100 and 90 bytes held, a chunk of 10 still fits, while
// one of 20 sets tooLarge and adds nothing.
size_t receive(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + bytes > transfer->maxBody) {
        transfer->tooLarge = true;
        return 0;  // makes libcurl end the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

class CurlWebTransport : public WebTransport {
public:
    CurlWebTransport() {
        static std::once_flag once;
        // The global set-up must come before other libcurl calls and happen once per process,
        // however many transports are made.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
    }
    ~CurlWebTransport() override {
        // Easy handles leave the multi handle before they are cleaned up, and the multi handle
        // goes last. The Transfer objects are freed after this body, so libcurl's pointers into
        // them hold until then. Transfers cut off here get no ended call.
        for (auto& [easy, transfer] : running_) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
        }
        if (multi_) curl_multi_cleanup(multi_);
    }

    // Only queues the transfer; bytes move when pump() runs. On false nothing is kept, and ended
    // is not called for this id.
    bool start(std::uint64_t id, const WebTransferSetup& setup) override {
        CURL* easy = multi_ ? curl_easy_init() : nullptr;
        if (!easy) return false;
        auto transfer = std::make_unique<Transfer>();
        transfer->id = id;
        transfer->easy = easy;
        transfer->maxBody = setup.maxBodyBytes;
        bool ok = curl_easy_setopt(easy, CURLOPT_URL, setup.url.c_str()) == CURLE_OK;
        ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Keeps libcurl from using signals for its timeouts, which would reach across the threads
        // of the process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A redirect is not followed: the transfer ends with the 3xx status, and the caller sees
        // that.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(setup.total.count()));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(setup.connect.count()));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &receive);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
        if (!setup.trustBundle.empty()) {
            // libcurl copies the blob, so the setup need not outlive this call and the const_cast
            // writes to nothing. Without a bundle libcurl keeps its default certificates.
            curl_blob bundle{const_cast<char*>(setup.trustBundle.data()), setup.trustBundle.size(), CURL_BLOB_COPY};
            ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &bundle) == CURLE_OK;
        }
        ok = ok && curl_multi_add_handle(multi_, easy) == CURLM_OK;
        if (!ok) {
            curl_easy_cleanup(easy);
            return false;
        }
        running_.emplace(easy, std::move(transfer));
        return true;
    }

    // Moves every running transfer on without blocking, so it has to be called again and again
    // until they end. The ended callback runs inside this call, on the caller's thread.
    void pump(const Ended& ended) override {
        if (!multi_ || running_.empty()) return;
        int stillRunning = 0;
        curl_multi_perform(multi_, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            // The message is void once its handle leaves the multi handle, so finish() gets the
            // handle and result by value.
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result, ended);
        }
    }

    std::string hostOf(const std::string& url) override {
        std::string host = "(unknown host)";
        if (CURLU* parsed = curl_url()) {
            char* part = nullptr;
            // On failure part stays null, which curl_free accepts, and the placeholder is
            // returned.
            if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part)
                host = part;
            curl_free(part);
            curl_url_cleanup(parsed);
        }
        return host;
    }

    std::string builtInTrustBundle() override {
        std::string path;
        if (CURL* probe = curl_easy_init()) {
            char* built = nullptr;
            // The path belongs to libcurl, so it is copied before the probe handle goes.
            if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &built) == CURLE_OK && built) path = built;
            curl_easy_cleanup(probe);
        }
        return path;
    }

private:
    void finish(CURL* easy, CURLcode code, const Ended& ended) {
        auto found = running_.find(easy);
        if (found == running_.end()) return;
        // Taken out of the map first, so running_ is already consistent if the ended callback
        // starts another transfer.
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        running_.erase(found);
        WebTransferEnd end;
        // The status must be read while the easy handle still exists.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &end.status);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        end.error = errorFor(code);
        end.tooLarge = transfer->tooLarge;
        // An oversized body also ends with an error code, but tooLarge already tells the reason,
        // so no message is set. Otherwise libcurl's detailed text wins over the general one for
        // the code.
        if (code != CURLE_OK && !end.tooLarge)
            end.message = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
        end.body = std::move(transfer->body);
        ended(transfer->id, std::move(end));
    }

    CURLM* multi_ = nullptr;
    std::map<CURL*, std::unique_ptr<Transfer>> running_;
};

// The initializer is what matters, not the value: it runs as the module loads, or before main when
// linked in, and fills the slot.
const bool provided = [] {
    makeWebTransport.provide([]() -> std::unique_ptr<WebTransport> { return std::make_unique<CurlWebTransport>(); });
    return true;
}();

} // namespace
} // namespace engine
