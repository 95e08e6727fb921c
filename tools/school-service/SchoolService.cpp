/*
 * Runs a local HTTPS server that answers login requests with an HTML page. The constructor sets up
 * the routes, binds the port and starts one thread that accepts connections. Each matching GET
 * goes to Impl::login, which answers with the override page if one is set, and otherwise checks
 * the account list and wraps the result with answerPage. Requests that end in an error without a
 * body get a short page from the error handler. The handlers share Impl with the owner's thread,
 * so the override is guarded by a mutex, and the server thread must be joined before Impl is
 * destroyed.
 */
#include "tools/school-service/SchoolService.h"

#include "engine/core/Log.h"

#include <httplib.h>
#include <sys/socket.h>

#include <array>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace school {
namespace {

struct Portal {
    const char* name;
    const char* pattern; // httplib matches routes as regular expressions
};
// The dot is escaped because an unescaped one would match any character in the path.
constexpr std::array kPortals = {
    Portal{"lumoportal", R"(/lumoportal/ws/executa\.aspx)"},
    Portal{"quorportal", R"(/quorportal/ws/executa\.aspx)"},
};

constexpr const char* kHtml = "text/html; charset=utf-8";

// Outside text in a log line: quoted, with control bytes written as \xNN so a line stays one line.
std::string quoted(const std::string& text) {
    // A newline (0x0a) in the input comes out as \x0a. Quotes and backslashes are escaped too, so
    // the closing quote is unambiguous and a literal \x0a in the input cannot pass for an escaped
    // newline. Bytes from 0x80 up go through unchanged, which keeps UTF-8 names readable.
    std::string out = "\"";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') {
            static constexpr char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[byte >> 4];
            out += digits[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The message goes into the HTML as it is, so pass fixed texts, not request data.
std::string shortPage(int status, const char* message) {
    return "<!DOCTYPE html>\r\n<html><head><title>" + std::to_string(status) + "</title></head><body><p>" + message +
           "</p></body></html>\r\n";
}

} // namespace

// Handlers run on httplib's own threads and may overlap. The accounts are not changed after
// construction and are read without a lock; the two override fields are read and written together
// under overrideMutex.
struct SchoolService::Impl {
    Accounts accounts;
    httplib::SSLServer server;
    std::thread thread;
    int port = -1;
    std::mutex overrideMutex;
    std::optional<std::string> answerOverride;
    // Login answers with this status even when no override page is set, so clearing the override
    // with the default 200 brings back normal answers.
    int overrideStatus = 200;

    Impl(Accounts a, const CertificateFiles& files)
        : accounts(std::move(a)), server(files.certificate.c_str(), files.key.c_str()) {}

    // A refused login is still a 200 by default: the client learns the outcome from the page's
    // payload, not from the status.
    void login(const char* portal, const httplib::Request& request, httplib::Response& response) {
        const std::string comando = request.get_param_value("comando");
        if (comando != "login") {
            engine::Log::warning(engine::concat("school-service: ", portal, " comando ", quoted(comando), ": unknown"));
            response.status = 400;
            response.set_content(shortPage(400, "Unknown comando."), kHtml);
            return;
        }
        // Absent parameters count as empty texts, as an empty login form sends them.
        const std::string usuario = request.get_param_value("usuario");
        std::optional<std::string> page;
        int status = 200;
        {
            // Page and status are copied under one lock so they belong to the same override. The
            // lock ends before the password check, whose key derivation is slow on purpose and
            // would otherwise make other logins wait.
            std::lock_guard lock(overrideMutex);
            page = answerOverride;
            status = overrideStatus;
        }
        const char* outcome = "answered with the override page";
        if (!page) {
            const auto record = accounts.check(usuario, request.get_param_value("senha"));
            outcome = record ? "accepted" : "refused";
            page = answerPage(record.value_or("0"));
        }
        // The user name is logged, the password is not.
        engine::Log::info(engine::concat("school-service: ", portal, " login ", quoted(usuario), ": ", outcome));
        response.status = status;
        response.set_content(*page, kHtml);
    }
};

SchoolService::SchoolService(Accounts accounts, const CertificateFiles& certificate, int port)
    : impl_(std::make_unique<Impl>(std::move(accounts), certificate)) {
    auto& server = impl_->server;
    // A certificate or key that fails to load shows up here, before any port is taken.
    if (!server.is_valid())
        throw std::runtime_error("school-service: cannot use the certificate " + certificate.certificate.string() +
                                 " with the key " + certificate.key.string());
    // One request per connection, so stopping never waits on an idle kept-alive connection.
    server.set_keep_alive_max_count(1);
    // A client that stalls is dropped after ten seconds, so it cannot hold a handler thread, and
    // with it stop(), indefinitely.
    server.set_read_timeout(std::chrono::seconds(10));
    server.set_write_timeout(std::chrono::seconds(10));
    server.set_payload_max_length(64 * 1024);
    // httplib's default also sets SO_REUSEPORT, which would let a second service share the port
    // and take half the logins; address reuse alone still allows a quick restart.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    for (const auto& portal : kPortals) {
        // The handler keeps a plain pointer to Impl. It stays valid because Impl lives on the heap
        // and the destructor joins the server thread before freeing it.
        server.Get(portal.pattern, [impl = impl_.get(), name = portal.name](const httplib::Request& request,
                                                                            httplib::Response& response) {
            impl->login(name, request, response);
        });
    }
    // Everything else (other paths, other methods): a short page. Only the path is logged; a query
    // may hold a password.
    httplib::Server::HandlerWithResponse shortPageForErrors = [](const httplib::Request& request,
                                                                 httplib::Response& response) {
        // An answer that already has a body, such as login's 400 page for an unknown comando, is
        // left as it is.
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        engine::Log::warning(
            engine::concat("school-service: ", request.method, " ", quoted(request.path), ": ", response.status));
        response.set_content(shortPage(response.status, response.status == 404 ? "Not found." : "Bad request."), kHtml);
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(std::move(shortPageForErrors));

    // Both branches leave the port at zero or below on failure: bind_to_any_port returns -1, and a
    // failed bind_to_port leaves the initial -1.
    if (port == 0) {
        impl_->port = server.bind_to_any_port("127.0.0.1");
    } else if (server.bind_to_port("127.0.0.1", port)) {
        impl_->port = port;
    }
    if (impl_->port <= 0)
        throw std::runtime_error("school-service: cannot listen on 127.0.0.1:" + std::to_string(port) +
                                 " (is the port in use?)");
    // Binding is done before the thread starts, so a bind failure is thrown to the caller and
    // port() is already final.
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() is only heard once the accept loop runs.
    for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

SchoolService::~SchoolService() { stop(); }

int SchoolService::port() const { return impl_->port; }

void SchoolService::stop() {
    // After the first join the thread is no longer joinable, so a later call, such as the
    // destructor's after an explicit stop(), returns here.
    if (!impl_->thread.joinable()) return;
    impl_->server.stop();
    impl_->thread.join();
}

void SchoolService::setAnswerOverride(std::optional<std::string> html, int status) {
    // A login that has already copied the old override finishes with it; later ones see the new
    // page and status.
    std::lock_guard lock(impl_->overrideMutex);
    impl_->answerOverride = std::move(html);
    impl_->overrideStatus = status;
}

std::string SchoolService::answerPage(const std::string& payload) {
    // Laid out the way the schools' ASP.NET page is: the payload is the only text of Label1.
    return "\r\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
           "\r\n<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
           "<head><title>\r\n\r\n</title></head>\r\n"
           "<body>\r\n"
           "    <form method=\"post\" action=\"./executa.aspx\" id=\"form1\">\r\n"
           "<div class=\"aspNetHidden\">\r\n"
           "<input type=\"hidden\" name=\"__VIEWSTATE\" id=\"__VIEWSTATE\" "
           "value=\"/wEPDwUKMTY1NDU2MTA1MmRkbWVhZG93LXNjaG9vbC1zZXJ2aWNl\" />\r\n"
           "</div>\r\n"
           "    <div>\r\n"
           "        <span id=\"Label1\">" +
           payload +
           "</span>\r\n"
           "    </div>\r\n"
           "    </form>\r\n"
           "</body>\r\n"
           "</html>\r\n";
}

} // namespace school
