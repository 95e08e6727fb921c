#include "tools/school-service/SchoolService.h"

#include "engine/core/Log.h"
#include "engine/platform/WebClient.h"
#include "tests/support/TempFolder.h"
#include "tests/support/RunApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace engine {
// GoogleTest finds this by argument-dependent lookup, so it has to live in the namespace of
// WebError. Failed comparisons then print the error's text instead of raw bytes.
void PrintTo(WebError error, std::ostream* out) { *out << toString(error); }
} // namespace engine

using engine::Log;
using engine::WebError;
using school::SchoolService;

namespace {

constexpr const char* kBrelo = "/lumoportal/ws/executa.aspx";
constexpr const char* kQuor = "/quorportal/ws/executa.aspx";

const std::string kAnaRecord =
    "12*N*Ana Souza*305*Turma 1A*1º ano*Manhã*Escola*ana@escola.example*Meadow Steps Reader";
// The name and password hold the characters that have a meaning in a query: space, "&", "=", "#",
// "+" and "%". The "%41" is literal text; decoding twice would turn it into "A" and the login
// would fail.
const std::string kOddName = "joão & maria=1#2+3 %41";
const std::string kOddPassword = "s3nha & = # + ç%20";
// Exactly nine fields, the fewest that Accounts accepts, with numbers in fields 0 and 3.
const std::string kOddRecord = "13*N*João Maria*305*a*b*c*d*jm@escola.example";

struct Answer {
    WebError error;
    long status;
    std::string page;
};

// The payload as the app reads it: after the first "Label1"> up to the next "<".
std::string payloadOf(const std::string& page) {
    const std::string marker = "\"Label1\">";
    const auto start = page.find(marker);
    // A text that is neither a record nor "0", so a page without the marker cannot pass for a
    // refused login.
    if (start == std::string::npos) return "(no marker)";
    const auto from = start + marker.size();
    // Without a closing "<" the length becomes a huge number, which substr() limits to the rest of
    // the page.
    return page.substr(from, page.find('<', from) - from);
}

class SchoolServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setSink(nullptr);
        Log::clear();
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        auto entry = [](const std::string& usuario, const std::string& senha, const std::string& registro) {
            // 1000 iterations instead of the default 100000 keep the hashing cheap, as it is
            // repeated for each test.
            return nlohmann::json{
                {"usuario", usuario}, {"senha", school::hashPassword(senha, 1000)}, {"registro", registro}};
        };
        // nlohmann::json reads a braced pair that starts with a string as key and value. The inner
        // list holds two objects instead, so it becomes the array that Accounts::parse() demands.
        const nlohmann::json file = {
            {"accounts", {entry("ana", "maçã123", kAnaRecord), entry(kOddName, kOddPassword, kOddRecord)}}};
        service = std::make_unique<SchoolService>(school::Accounts::parse(file.dump(), "test accounts"), certificate);
        ASSERT_TRUE(client.setExtraTrustedCertificate(certificate.certificate));
    }
    void TearDown() override { Log::restoreDefaultSink(); }

    std::string url(const char* path, const std::string& query) const {
        return "https://127.0.0.1:" + std::to_string(service->port()) + path + "?" + query;
    }
    Answer get(const std::string& url) {
        auto request = client.get(url);
        // The time limit turns a request that never finishes into a failed expectation instead of
        // a test run that hangs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
            client.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(request->isDone());
        return {request->error(), request->httpStatus(), request->text()};
    }
    // A login as the app sends it: both values percent-encoded.
    Answer login(const std::string& usuario, const std::string& senha, const char* path = kBrelo) {
        using engine::WebClient;
        return get(
            url(path, "comando=login&usuario=" + WebClient::escape(usuario) + "&senha=" + WebClient::escape(senha)));
    }

    // The order of these members matters: the certificate is written into temp while the fixture
    // is constructed, and destruction runs backwards, so the service goes before the client and
    // the folder goes last.
    testsupport::TempFolder temp;
    school::CertificateFiles certificate = school::ensureCertificate(temp.path());
    engine::WebClient client;
    std::unique_ptr<SchoolService> service;
};

} // namespace

TEST_F(SchoolServiceTest, AnswersTheRecordOrZeroInsideLabel1OnBothPortals) {
    const struct {
        const char* path;
        std::string usuario, senha, payload;
    } cases[] = {
        {kBrelo, "ana", "maçã123", kAnaRecord},
        {kQuor, "ana", "maçã123", kAnaRecord},
        {kBrelo, kOddName, kOddPassword, kOddRecord},
        {kBrelo, "ana", "maca123", "0"},
        {kBrelo, "ana", "", "0"},
        {kQuor, "bruno", "maçã123", "0"},
        {kBrelo, "", "", "0"},
        {kBrelo, "Ana", "maçã123", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + (" " + c.usuario + " / " + c.senha));
        const auto answer = login(c.usuario, c.senha, c.path);
        // A refused login is still a successful request with status 200; only the payload "0"
        // tells it apart. The rows for "maca123" and "Ana" show that accents and letter case
        // count.
        ASSERT_EQ(answer.error, WebError::None);
        EXPECT_EQ(answer.status, 200);
        EXPECT_NE(answer.page.find("<span id=\"Label1\">" + c.payload + "</span>"), std::string::npos) << answer.page;
        EXPECT_EQ(payloadOf(answer.page), c.payload);
    }
}

// Names and passwords arrive as they were typed only when every special character is encoded:
// a "+" sent as it stands reads as a space, and the name no longer matches.
TEST_F(SchoolServiceTest, SpecialCharactersMustArrivePercentEncoded) {
    using engine::WebClient;
    EXPECT_EQ(payloadOf(login(kOddName, kOddPassword).page), kOddRecord);
    std::string plus = WebClient::escape(kOddName);
    // Puts the bare "+" back in place of its three-character code. The service then sees "2 3"
    // where the account name has "2+3", finds no such user and answers "0".
    plus.replace(plus.find("%2B"), 3, "+");
    EXPECT_EQ(
        payloadOf(get(url(kBrelo, "comando=login&usuario=" + plus + "&senha=" + WebClient::escape(kOddPassword))).page),
        "0");
    // Encoded by hand, so this does not depend on WebClient::escape(): "ç" is the UTF-8 bytes C3
    // A7 and "ã" is C3 A3. The next request shows that the order of the parameters does not
    // matter.
    EXPECT_EQ(payloadOf(get(url(kBrelo, "comando=login&usuario=ana&senha=ma%C3%A7%C3%A3123")).page), kAnaRecord);
    EXPECT_EQ(payloadOf(get(url(kBrelo, "senha=ma%C3%A7%C3%A3123&usuario=ana&comando=login")).page), kAnaRecord);
}

TEST_F(SchoolServiceTest, MissingCredentialsCountAsEmpty) {
    for (const char* query : {"comando=login", "comando=login&usuario=ana", "comando=login&senha=x"}) {
        SCOPED_TRACE(query);
        const auto answer = get(url(kBrelo, query));
        EXPECT_EQ(answer.error, WebError::None);
        EXPECT_EQ(payloadOf(answer.page), "0");
    }
}

TEST_F(SchoolServiceTest, OtherCommandsAndPathsAreErrors) {
    // A known path with a wrong or absent command gives 400, and an unknown path gives 404 even
    // with a correct login. Paths are compared with regard to case.
    const struct {
        std::string url;
        long status;
    } cases[] = {
        {url(kBrelo, "comando=consulta&usuario=ana&senha=x"), 400},
        {url(kQuor, "usuario=ana&senha=x"), 400},
        {url("/lumoportal/ws/outro.aspx", "comando=login&usuario=ana&senha=maçã123"), 404},
        {url("/", "comando=login"), 404},
        {url("/LUMOPORTAL/ws/executa.aspx", "comando=login"), 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto answer = get(c.url);
        EXPECT_EQ(answer.error, WebError::Http);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_NE(answer.page.find("</html>"), std::string::npos) << answer.page;
        // The app looks for this marker, so an error page must not contain it.
        EXPECT_EQ(answer.page.find("Label1"), std::string::npos);
    }
}

TEST_F(SchoolServiceTest, LogsTheUserAndTheOutcomeButNeverThePassword) {
    login("ana", "maçã123");
    login("ana", "segredo-errado");
    // The line break must reach the log as the text \x0a; written raw, a user name could start a
    // log line of its own.
    login("evil\nname", "x");
    get(url("/nowhere", "usuario=ana&senha=segredo-no-caminho"));
    EXPECT_TRUE(Log::contains("lumoportal login \"ana\": accepted"));
    EXPECT_TRUE(Log::contains("lumoportal login \"ana\": refused"));
    EXPECT_TRUE(Log::contains("login \"evil\\x0aname\": refused"));
    EXPECT_TRUE(Log::contains("GET \"/nowhere\": 404"));
    // "segredo" covers both the wrong password and the one sent to the unknown path, "ma%C3%A7"
    // the still encoded form, and "senha=" a query logged as it came.
    for (const char* secret : {"maçã123", "ma%C3%A7", "segredo", "senha="})
        EXPECT_FALSE(Log::contains(secret)) << secret;
}

TEST_F(SchoolServiceTest, TheOverrideAnswersEveryLoginWithItsPage) {
    // With three fields this record would be refused in an accounts file, so the override is a way
    // to serve pages that Accounts would not let through.
    const std::string page = "<html><body><span id=\"Label1\">12*S*x</span></body></html>";
    service->setAnswerOverride(page);
    EXPECT_EQ(login("ana", "maçã123").page, page);
    EXPECT_EQ(login("nobody", "x", kQuor).page, page);
    // The override replaces login answers only; other commands still fail.
    EXPECT_EQ(get(url(kBrelo, "comando=outro")).status, 400);
    service->setAnswerOverride(std::nullopt);
    EXPECT_EQ(payloadOf(login("nobody", "x").page), "0");
    EXPECT_EQ(payloadOf(login("ana", "maçã123").page), kAnaRecord);
}

TEST_F(SchoolServiceTest, StopsAndRefusesAPortInUse) {
    try {
        SchoolService second(school::Accounts{}, certificate, service->port());
        FAIL() << "listened on a port in use";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot listen on 127.0.0.1:" + std::to_string(service->port())),
                  std::string::npos)
            << e.what();
    }
    service->stop();
    // The second call checks that stopping a stopped service does no harm.
    service->stop();
    EXPECT_EQ(login("ana", "maçã123").error, WebError::NoConnection);
}
