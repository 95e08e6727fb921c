/*
 * Serves fixed answers over HTTPS from a background thread for as long as the object lives. The
 * constructor makes the certificate, registers the routes, binds a free loopback port and only
 * then starts the thread, so the port is known before any request. Destruction stops the accept
 * loop and joins the thread.
 */
#include "tests/support/TlsTestServer.h"

#include "tools/school-service/Certificate.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("TlsTestServer: ") + what);
}

} // namespace

void writeSelfSignedCertificate(const std::filesystem::path& certificateFile, const std::filesystem::path& keyFile) {
    school::writeSelfSignedCertificate(certificateFile, keyFile, 1);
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
        // The route is captured by value because the constructor's list is gone by the time
        // requests arrive.
        server.Get(route.path, [route](const httplib::Request&, httplib::Response& response) {
            response.status = route.status;
            response.set_content(route.body, "text/plain");
        });
    }
    impl_->port = server.bind_to_any_port("127.0.0.1");
    require(impl_->port > 0, "cannot bind a loopback port");
    // Started after the checks that throw: a constructor that fails does not run the destructor,
    // and destroying a std::thread that was never joined ends the process. The server reference
    // stays valid because Impl owns the server on the heap.
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    // stop() is only heard once the accept loop runs.
    for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TlsTestServer::~TlsTestServer() {
    // Stopping makes listen_after_bind return; without it the join would wait forever.
    impl_->server->stop();
    impl_->thread.join();
}

int TlsTestServer::port() const { return impl_->port; }

std::string TlsTestServer::url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

const std::filesystem::path& TlsTestServer::certificateFile() const { return impl_->certificate; }

} // namespace testsupport
