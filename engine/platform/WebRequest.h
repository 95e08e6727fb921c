#pragma once
// One GET request of the web client: a background operation that a timed sequence waits for.
// Filled in by WebClient::pump() on the main thread; read-only for everyone else.
#include "engine/core/AsyncOperation.h"

#include <string>

namespace engine {

enum class WebError {
    None,
    NoConnection, // the host could not be resolved or reached
    Tls,          // the certificate was not trusted or the handshake failed
    Http,         // the server answered with a status of 400 or more
    Timeout,
    Other,
};

const char* toString(WebError error);

class WebRequest final : public AsyncOperation {
public:
    explicit WebRequest(std::string url) : url_(std::move(url)) {}

    bool isDone() const override { return done_; }
    WebError error() const { return error_; }
    // The answer's status, or 0 when no answer came.
    long httpStatus() const { return status_; }
    // The answer's body (also kept for an Http error).
    const std::string& text() const { return body_; }
    // Why it failed, for a log line; empty on success.
    const std::string& errorMessage() const { return message_; }
    const std::string& url() const { return url_; }

private:
    friend class WebClient;
    void finish(WebError error, long status, std::string message);

    std::string url_;
    std::string body_;
    std::string message_;
    long status_ = 0;
    WebError error_ = WebError::None;
    bool done_ = false;
};

} // namespace engine
