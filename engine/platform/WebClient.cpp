/*
 * Runs GET requests through one libcurl multi handle. get() sets up an easy handle and files its
 * Transfer in running_ under that handle; pump() lets libcurl move data, which arrives through
 * receive(), and passes each ended transfer to finish(), which fills in the caller's WebRequest.
 * Nothing advances between calls of pump(). The two trust setters rebuild one PEM bundle in
 * memory, which get() hands to each new request, so requests already running keep the trust they
 * started with.
 */
#include "engine/platform/WebClient.h"

#include "engine/core/Log.h"

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace engine {

// Held by unique_ptr so that its address stays fixed: libcurl keeps raw pointers to it, for the
// write callback and the error buffer, until the easy handle is cleaned up.
struct WebClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest> request;
    std::string body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

constexpr const char* kSystemBundleFallback = "/etc/ssl/certs/ca-certificates.crt";

std::unique_ptr<WebClient>& currentClient() {
    static std::unique_ptr<WebClient> client;
    return client;
}

// However many clients are made, the process-wide set-up of libcurl runs once, before the first
// handle is created.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct ErrorKind {
    CURLcode code;
    WebError error;
};
// A code not in this table becomes WebError::Other. That includes the write error libcurl reports
// when receive() refuses an oversized body.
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

// Only the host goes into log lines: the rest of an address may carry a pupil's details.
std::string hostOf(const std::string& url) {
    std::string host = "(unknown host)";
    if (CURLU* parsed = curl_url()) {
        char* part = nullptr;
        // An address that libcurl's parser rejects, or one without a host, leaves the placeholder
        // text in place.
        if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part)
            host = part;
        curl_free(part);
        curl_url_cleanup(parsed);
    }
    return host;
}

size_t receive(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<WebClient::Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the stored body never passes the limit: 16777216 bytes are
    // accepted and one more ends the transfer. The flag lets finish() tell this case from other
    // write errors.
    if (transfer->body.size() + bytes > WebClient::kMaxBodyBytes) {
        transfer->tooLarge = true;
        return 0; // makes libcurl end the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

int countCertificates(const std::string& pem) {
    // The BIO reads straight from the text's memory without copying it, so the text must outlive
    // the BIO.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) return 0;
    int count = 0;
    // Each call parses the next certificate and gives null at the end of the text or at a block it
    // cannot read, so a broken block also ends the count. The caller owns each certificate and has
    // to free it.
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        X509_free(cert);
        ++count;
    }
    BIO_free(bio);
    return count;
}

// The CA bundle libcurl was built to use, which is the system's store.
std::string systemBundlePath() {
    std::string path = kSystemBundleFallback;
    if (CURL* probe = curl_easy_init()) {
        char* built = nullptr;
        // Copied into a string of our own before the probe handle goes away.
        if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &built) == CURLE_OK && built && *built) path = built;
        curl_easy_cleanup(probe);
    }
    return path;
}

} // namespace

WebClient::WebClient() {
    initCurlOnce();
    multi_ = curl_multi_init();
    if (!multi_) Log::error("web client: cannot start libcurl; every request will fail");
}

WebClient::~WebClient() {
    auto* multi = static_cast<CURLM*>(multi_);
    // Each easy handle leaves the multi handle before it is cleaned up, and the multi handle goes
    // last, as libcurl requires. Finishing the requests releases whatever still waits for
    // isDone().
    for (auto& [easy, transfer] : running_) {
        curl_multi_remove_handle(multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
        transfer->request->finish(WebError::Other, 0, "the web client was closed before the answer came");
    }
    running_.clear();
    if (multi) curl_multi_cleanup(multi);
}

WebClient& WebClient::current() {
    auto& client = currentClient();
    if (!client) client = std::make_unique<WebClient>();
    return *client;
}

void WebClient::setCurrent(std::unique_ptr<WebClient> client) { currentClient() = std::move(client); }

bool WebClient::setExtraTrustedCertificate(const std::filesystem::path& pemFile) {
    std::string extra;
    if (!pemFile.empty()) {
        auto text = readWholeFile(pemFile.string());
        // One readable certificate is enough, and the text is then kept whole, with any further
        // certificates in it.
        if (!text || countCertificates(*text) == 0) {
            Log::error(concat("web client: ", pemFile.string(), " holds no readable PEM certificate; not trusting it"));
            return false;
        }
        extra = std::move(*text);
        Log::info(concat("web client: trusting ", pemFile.string(), " besides the system's certificates"));
    }
    // Reached only after the check has passed or with an empty path; in the second case the empty
    // text removes the earlier certificate.
    extraCertificate_ = std::move(extra);
    rebuildTrustBundle();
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
    // Only the path is kept. rebuildTrustBundle() reads the file again, also when the extra
    // certificate changes later.
    systemStore_ = pemBundle;
    rebuildTrustBundle();
    return true;
}

void WebClient::rebuildTrustBundle() {
    trustBundle_.clear();
    // With neither setting in use the bundle stays empty, and get() then leaves libcurl its
    // default trust.
    if (extraCertificate_.empty() && systemStore_.empty()) return;
    // libcurl takes one CA bundle (a bundle in memory replaces its file), so the extra
    // certificate goes after the system's own.
    const std::string systemPath = systemStore_.empty() ? systemBundlePath() : systemStore_.string();
    auto system = readWholeFile(systemPath);
    if (!system) Log::warning(concat("web client: cannot read the system CA bundle ", systemPath));
    trustBundle_ = system.value_or("");
    // Without the line break, the END line of the last system certificate could run into the BEGIN
    // line of the extra one, and neither would parse.
    if (!trustBundle_.empty() && trustBundle_.back() != '\n') trustBundle_ += '\n';
    trustBundle_ += extraCertificate_;
}

void WebClient::setTimeouts(std::chrono::milliseconds total, std::chrono::milliseconds connect) {
    totalTimeout_ = total;
    connectTimeout_ = connect;
}

std::string WebClient::escape(std::string_view value) {
    // libcurl ignores the handle here; its escaping keeps exactly the unreserved characters.
    char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    // A failed escape gives an empty text. Otherwise "a b" becomes "a%20b", and "é" in UTF-8
    // becomes "%C3%A9".
    if (!escaped) return {};
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

std::shared_ptr<WebRequest> WebClient::get(std::string url) {
    auto request = std::make_shared<WebRequest>(url);
    // Without a multi handle no easy handle is made, and the branch below covers both failures.
    // Callers never get null: a request that could not start comes back already done, with an
    // error.
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        request->finish(WebError::Other, 0, "the web client could not start the request");
        return request;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = easy;
    transfer->request = request;

    // ok gathers the steps without which the request must not go out; once one fails, the later
    // ones joined to it are skipped.
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Redirects are handed back as they are: a 302 ends without an error, with httpStatus() 302,
    // because finish() treats only 400 and above as failures.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeout_.count()));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_.count()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    if (!trustBundle_.empty()) {
        // libcurl takes its own copy, so trustBundle_ can be rebuilt while this request is
        // running.
        curl_blob bundle{trustBundle_.data(), trustBundle_.size(), CURL_BLOB_COPY};
        ok = ok && curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &bundle) == CURLE_OK;
    }
    ok = ok && curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) == CURLM_OK;
    if (!ok) {
        // Joining the multi handle is the last step, so on failure the easy handle is not part of
        // it and needs no removal. The Transfer is freed when the function returns.
        curl_easy_cleanup(easy);
        request->finish(WebError::Other, 0, "the web client could not start the request");
        Log::warning(concat("web client: could not start a request to ", hostOf(url)));
        return request;
    }
    // The key is the easy handle because that is what libcurl's completion message carries, and
    // finish() looks the transfer up by it.
    running_.emplace(easy, std::move(transfer));
    return request;
}

void WebClient::pump() {
    if (!multi_ || running_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int stillRunning = 0;
    curl_multi_perform(multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        // Both fields are passed by value before finish() removes the handle, since the removal
        // makes the message invalid.
        if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
    }
}

void WebClient::finish(void* handle, int curlCode) {
    auto found = running_.find(handle);
    if (found == running_.end()) return;
    // Taken out of the map before the entry is erased, so the Transfer and its buffers live until
    // this function ends.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    running_.erase(found);

    const auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    // Has to be read before the handle is cleaned up. It stays 0 when no answer came.
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    curl_easy_cleanup(transfer->easy);

    WebError error = errorFor(code);
    std::string message;
    if (code == CURLE_OK) {
        // To libcurl a 404 is a transfer that worked, so the status is judged here: 399 passes,
        // 400 becomes an Http error.
        if (status >= 400) {
            error = WebError::Http;
            message = concat("the server answered with status ", status);
        }
    } else if (transfer->tooLarge) {
        message = concat("the answer is larger than ", kMaxBodyBytes, " bytes");
    } else {
        // The buffer holds the more specific text; when libcurl left it empty, the general text
        // for the code is used.
        message = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(code);
    }

    WebRequest& request = *transfer->request;
    // Moved in before request.finish() marks the request as done, so whoever sees isDone() also
    // finds the body. After a failed transfer this is the part that had arrived.
    request.body_ = std::move(transfer->body);
    if (error != WebError::None)
        Log::warning(concat("web client: request to ", hostOf(request.url()), " failed (", toString(error), "): ",
                            message));
    request.finish(error, status, std::move(message));
}

} // namespace engine
