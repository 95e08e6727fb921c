/*
 * Runs WebClient against loopback peers, a small TLS server and bare sockets, and checks the error
 * kind, status, body and log lines of each outcome. A request from get is not finished when it is
 * returned, so the fixture's tests hand it to pumpUntilDone before reading the result. Trust and
 * timeout settings belong to the client and last from one request to the next, so the order of the
 * calls matters within a test. The lifetime test makes its own client, because it has to destroy
 * it while a request is under way.
 */
#include "engine/platform/WebClient.h"

#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it must live in WebError's own namespace.
// Failed comparisons then print the error's name.
void PrintTo(WebError error, std::ostream* out) { *out << toString(error); }
} // namespace engine

using engine::Log;
using engine::WebClient;
using engine::WebError;
using engine::WebRequest;
using testsupport::TempFolder;
using testsupport::TlsTestServer;

namespace {

// A loopback TCP socket, bound and (if asked) listening but never accepting: connections
// reach the kernel's backlog and then hear nothing.
class LoopbackSocket {
public:
    explicit LoopbackSocket(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, which makes the kernel pick a free one at bind.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        // getsockname reads and writes this length. It fills in the port the kernel chose, in
        // network byte order.
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Without this call the port is bound but the kernel refuses connections to it.
        if (listening) ::listen(fd_, 16);
    }
    ~LoopbackSocket() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        // Marks the socket as closed, so the destructor does not close the same number again after
        // it may have been given to another file.
        fd_ = -1;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// With https, a peer that stays silent after the TCP connection leaves the client waiting in the
// TLS handshake.
std::string loopbackUrl(int port) { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

// Pumps the client as the main loop would, with short waits while the loopback peer works.
bool pumpUntilDone(WebClient& client, const WebRequest& request) {
    // The limit turns a request that hangs into a failed test instead of a stuck run. The result
    // is isDone itself, so running out of time gives false.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        client.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return request.isDone();
}

class WebClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setSink(nullptr);
        Log::clear();
        // Loopback must never go through a proxy from the environment.
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    }
    void TearDown() override { Log::restoreDefaultSink(); }

    // The order of these members counts: the server is built in temp's folder, and destruction
    // runs backwards, so the client goes first and the folder last.
    TempFolder temp;
    TlsTestServer server{temp.path(), {{"/hello", 200, "hello, pupil"}, {"/broken", 500, "server trouble"}}};
    WebClient client;
};

TEST_F(WebClientTest, AnswersFromTheLoopbackServer) {
    struct Case {
        const char* path;
        bool trustServer;
        WebError error;
        long status;
        const char* body;
    };
    const Case cases[] = {
        {"/hello", true, WebError::None, 200, "hello, pupil"},
        {"/broken", true, WebError::Http, 500, "server trouble"},
        {"/missing", true, WebError::Http, 404, ""},
        {"/hello", false, WebError::Tls, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.trustServer ? " trusted" : " untrusted"));
        // An empty name takes the extra certificate away again. The last case reaches a server
        // that was trusted a moment before, so it passes only if that trust does not linger.
        ASSERT_TRUE(client.setExtraTrustedCertificate(c.trustServer ? server.certificateFile() : ""));
        auto request = client.get(server.url(c.path));
        EXPECT_FALSE(request->isDone());
        ASSERT_TRUE(pumpUntilDone(client, *request));
        // An HTTP failure still carries its status and body; a TLS failure has status 0, as no
        // response was read.
        EXPECT_EQ(request->error(), c.error) << request->errorMessage();
        EXPECT_EQ(request->httpStatus(), c.status);
        if (c.error != WebError::Tls) {
            EXPECT_EQ(request->text(), c.body);
        }
        EXPECT_EQ(request->errorMessage().empty(), c.error == WebError::None);
        // Progress ends at 1 for failed requests too, so it cannot be used to tell success.
        EXPECT_FLOAT_EQ(request->progress(), 1.0f);
    }
    EXPECT_EQ(client.runningCount(), 0u);
}

// The extra certificate is trusted besides the system's store, not instead of it. A second
// server's certificate stands in for the system's store here.
TEST_F(WebClientTest, TrustsTheExtraCertificateBesidesTheSystemStore) {
    std::filesystem::create_directories(temp / "other");
    // A folder of its own keeps this server's files apart from those of the fixture's server.
    TlsTestServer system(temp / "other", {{"/hello", 200, "from a system-trusted server"}});
    ASSERT_TRUE(client.setSystemTrustStore(system.certificateFile()));
    auto answer = [&](const TlsTestServer& which) {
        auto request = client.get(which.url("/hello"));
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a lambda that
        // returns the error cannot do.
        EXPECT_TRUE(pumpUntilDone(client, *request));
        return request->error();
    };
    EXPECT_EQ(answer(system), WebError::None);
    EXPECT_EQ(answer(server), WebError::Tls);
    ASSERT_TRUE(client.setExtraTrustedCertificate(server.certificateFile()));
    EXPECT_EQ(answer(system), WebError::None);
    EXPECT_EQ(answer(server), WebError::None);
    ASSERT_TRUE(client.setExtraTrustedCertificate(""));
    // The same server answered just above, so removing the certificate must also count for servers
    // already reached.
    EXPECT_EQ(answer(server), WebError::Tls);
}

TEST_F(WebClientTest, RunsSeveralRequestsAtOnce) {
    client.setExtraTrustedCertificate(server.certificateFile());
    std::vector<std::shared_ptr<WebRequest>> requests;
    // Odd requests succeed and even ones get a 500, so a mix-up between parallel transfers shows.
    // All four are started before the first pump.
    for (int i = 0; i < 4; ++i) requests.push_back(client.get(server.url(i % 2 ? "/hello" : "/broken")));
    for (auto& request : requests) ASSERT_TRUE(pumpUntilDone(client, *request));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(requests[i]->httpStatus(), i % 2 ? 200 : 500);
        EXPECT_EQ(requests[i]->error(), i % 2 ? WebError::None : WebError::Http);
    }
}

TEST_F(WebClientTest, LogsTheHostButNeverTheRestOfTheAddress) {
    // No certificate is trusted here, so the request fails and leaves a log line, which may name
    // the host but not the path's query.
    auto request = client.get(server.url("/login?usuario=ana&senha=segredo123"));
    ASSERT_TRUE(pumpUntilDone(client, *request));
    EXPECT_EQ(request->error(), WebError::Tls);
    EXPECT_TRUE(Log::contains("127.0.0.1"));
    EXPECT_FALSE(Log::contains("segredo123"));
    EXPECT_FALSE(Log::contains("usuario=ana"));
}

TEST_F(WebClientTest, AClosedPortIsNoConnection) {
    LoopbackSocket socket(false);
    const int port = socket.port();
    // Binding found a free port number; closing leaves nothing behind it, so the connection is
    // refused.
    socket.close();
    auto request = client.get(loopbackUrl(port));
    ASSERT_TRUE(pumpUntilDone(client, *request));
    EXPECT_EQ(request->error(), WebError::NoConnection) << request->errorMessage();
    EXPECT_EQ(request->httpStatus(), 0);
}

TEST_F(WebClientTest, AServerThatNeverAnswersIsTimeout) {
    LoopbackSocket silent(true);
    // Short limits let the client give up long before the 20 seconds of pumpUntilDone.
    client.setTimeouts(std::chrono::milliseconds(400), std::chrono::milliseconds(200));
    auto request = client.get(loopbackUrl(silent.port()));
    ASSERT_TRUE(pumpUntilDone(client, *request));
    EXPECT_EQ(request->error(), WebError::Timeout) << request->errorMessage();
}

TEST_F(WebClientTest, ABadAddressFailsWithoutReachingOut) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "not a url"}) {
        SCOPED_TRACE(url);
        auto request = client.get(url);
        ASSERT_TRUE(pumpUntilDone(client, *request));
        // These count as Other, not NoConnection. The ftp address names loopback, so it is the
        // scheme that is refused.
        EXPECT_EQ(request->error(), WebError::Other);
        EXPECT_TRUE(request->text().empty());
    }
}

TEST_F(WebClientTest, RefusesAnExtraCertificateFileWithoutACertificate) {
    ASSERT_TRUE(client.setExtraTrustedCertificate(server.certificateFile()));
    // The PEM frame is right but its content is not, so looking for the marker lines would not be
    // enough to refuse it.
    std::ofstream(temp / "not-a-cert.pem") << "-----BEGIN CERTIFICATE-----\ngarbage\n-----END CERTIFICATE-----\n";
    EXPECT_FALSE(client.setExtraTrustedCertificate(temp / "not-a-cert.pem"));
    EXPECT_FALSE(client.setExtraTrustedCertificate(temp / "absent.pem"));
    EXPECT_FALSE(client.setSystemTrustStore(temp / "not-a-cert.pem"));
    EXPECT_TRUE(Log::contains("holds no readable PEM certificate"));
    // The refused files changed nothing: the server is still trusted.
    auto request = client.get(server.url("/hello"));
    ASSERT_TRUE(pumpUntilDone(client, *request));
    EXPECT_EQ(request->error(), WebError::None) << request->errorMessage();
}

TEST(WebClientLifetime, ARequestOutlivingItsClientReadsAsDoneWithAnError) {
    Log::setSink(nullptr);
    LoopbackSocket silent(true);
    std::shared_ptr<WebRequest> request;
    {
        WebClient client;
        request = client.get(loopbackUrl(silent.port()));
        // One pump sets the request going; the silent peer keeps it unfinished until the client is
        // destroyed at the end of this block.
        client.pump();
        EXPECT_FALSE(request->isDone());
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), WebError::Other);
    EXPECT_FALSE(request->errorMessage().empty());
    Log::restoreDefaultSink();
}

} // namespace
