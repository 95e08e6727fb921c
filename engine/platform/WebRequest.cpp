/*
 * Gives web errors their names for log lines and records how a request ended.
 */
#include "engine/platform/WebRequest.h"

namespace engine {

const char* toString(WebError error) {
    switch (error) {
    case WebError::None: return "none";
    case WebError::NoConnection: return "no connection";
    case WebError::Tls: return "TLS";
    case WebError::Http: return "HTTP";
    case WebError::Timeout: return "timeout";
    case WebError::Other: return "other";
    }
    return "other";
}

void WebRequest::finish(WebError error, long status, std::string message) {
    error_ = error;
    status_ = status;
    message_ = std::move(message);
    // Set last, when the other results are in place; WebClient stores the body before calling
    // this.
    done_ = true;
}

} // namespace engine
