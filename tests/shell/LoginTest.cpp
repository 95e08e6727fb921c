// The login panel of the shipped "menuPrincipal" scene against the stand-in school service, over
// real TLS on loopback: what each answer stores, which message it shows, and what reaches the wire.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/WebPump.h"
#include "engine/core/World.h"
#include "engine/platform/AppControl.h"
#include "engine/platform/Settings.h"
#include "engine/platform/WebClient.h"
#include "shell/Aluno.h"
#include "shell/Configuracoes.h"
#include "shell/Login.h"
#include "shell/Mensagem.h"
#include "shell/Msg.h"
#include "shell/RespostaLogin.h"
#include "shell/Uteis.h"
#include "tests/support/TempFolder.h"
#include "tests/support/RunApp.h"
#include "tests/support/ShippedScenes.h"
#include "tools/school-service/SchoolService.h"

using meadow::Mensagem;

namespace {

// Fields are separated by asterisks: number, a letter, name and so on up to the e-mail, the ninth.
// This record alone has a tenth field; the other two stop at nine, and all three are accepted.
const std::string kAna = "12*N*Ana Souza*305*5A*manhã*2026*ativo*ana@escola.test*Meadow Steps Reader";
const std::string kBruno = "13*N*Bruno Lima*305*5A*tarde*2026*ativo*bruno@escola.test";
const std::string kEspecial = "14*N*Zé & Cia*305*a*b*c*d*ze@escola.test";

// Builds the accounts as JSON text and has the service's own parser read them back. Passwords go
// in only as hashes. The third account puts reserved characters in both its name and its password.
school::Accounts contas() {
    auto conta = [](const std::string& usuario, const std::string& senha, const std::string& registro) {
        nlohmann::json j = {{"usuario", usuario}, {"senha", school::hashPassword(senha, 1000)}, {"registro", registro}};
        return j;
    };
    // The JSON library turns a braced list into an object only when every item is a pair starting
    // with a string. The outer list is such a pair; the inner one holds finished objects and so
    // becomes an array.
    nlohmann::json doc = {{"accounts",
                           {conta("ana", "maçã123", kAna), conta("bruno", "banana", kBruno),
                            conta("zé & cia=1 #2+3", "s&n=h#a+ é", kEspecial)}}};
    return school::Accounts::parse(doc.dump(), "test accounts");
}

// A loopback port that takes connections and never answers them.
struct Mudo {
    // Made before the constructor body runs, so the body can bind it at once.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    Mudo() {
        // Zeroed, so the port stays 0 and the system picks a free one when binding.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Listening is enough: the system completes the TCP connection by itself, while accept is
        // never called. The client therefore connects and then waits for a TLS answer that doesn't
        // come.
        listen(fd, 4);
        // Carries the buffer's size in and the address's size out. The call fills in the port that
        // was picked, in network byte order.
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~Mudo() { close(fd); }
};

struct LoginPanel : testsupport::ShippedScenes {
    // The order of these three members matters: the certificate is written into the folder, and
    // the service starts with that certificate. They are destroyed in reverse, so the service goes
    // before its files.
    testsupport::TempFolder pasta;
    school::CertificateFiles certificado = school::ensureCertificate(pasta.path());
    school::SchoolService servico{contas(), certificado};

    // Clears an earlier quit request, then sets the address and the trusted client before the
    // scene opens, so the panel never runs against settings left by another test. The pump joins
    // the world's systems so that frames carry the requests along.
    LoginPanel() {
        engine::AppControl::reset();
        apontaPara(servico.port());
        confia(true);
        world.addSystem(std::make_shared<app::WebPump>());
        EXPECT_TRUE(world.openSceneNow("menuPrincipal"));
        world.frame(1.0 / 60);
    }
    // The client is shared by the whole process. Dropping it keeps this test's certificate and
    // shortened timeouts from reaching the next one.
    ~LoginPanel() override { engine::WebClient::setCurrent(nullptr); }

    // Points both brands at the same port, so the tests work whichever brand is switched on.
    static void apontaPara(int port) {
        for (const char* marca : {"Brelo", "Quor"}) {
            engine::Settings::set(std::string("schoolHost.") + marca, "127.0.0.1");
            engine::Settings::set(std::string("schoolPort.") + marca, std::to_string(port));
        }
    }
    // Installs a new client each time, which forgets any certificate trusted before. With false,
    // the service's own certificate has nothing to vouch for it and the connection fails.
    void confia(bool noServico) {
        engine::WebClient::setCurrent(std::make_unique<engine::WebClient>());
        if (noServico) engine::WebClient::current().setExtraTrustedCertificate(certificado.certificate);
    }

    // Looked up at each call, because loading the scene again replaces the panel. It needs the
    // login panel on screen: at(0) throws when there is none.
    meadow::Login& login() { return *world.findObjectsOfType<meadow::Login>().at(0); }
    // Types into the two fields the way the pupil does and presses the sign-in button.
    void entra(const std::string& usuario, const std::string& senha) {
        // The panel holds the user field's text component rather than the field itself, so the
        // field is found by the text it owns. The password field is held directly.
        for (auto* campo : world.findObjectsOfType<engine::InputField>())
            if (campo->textComponent.get() == login().Usuario.get()) campo->setText(usuario);
        login().Senha->setText(senha);
        login().BtnLoga();
        world.frame(1.0 / 60);
    }
    // Frames until the request has been answered and handled (bounded in real time).
    void aguarda() {
        // Each round sleeps at least 1 ms, so the wait gives up after 5000 rounds, five seconds or
        // a little more, without failing; the caller's checks must notice. With no request running
        // it goes straight to the frames below.
        for (int i = 0; i < 5000 && engine::WebClient::current().runningCount() > 0; ++i) {
            world.frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Gives a scene change or a message set off by the answer time to take effect.
        for (int i = 0; i < 3; ++i) world.frame(1.0 / 60);
    }
    // Counts only boxes cloned from the template, by name. They stay until closed or until the
    // scene changes, so messages from several tries pile up and the tests read the latest with
    // back().
    std::vector<std::string> mensagens() {
        std::vector<std::string> textos;
        for (auto* msg : world.findObjectsOfType<meadow::Msg>())
            if (msg->object().name() == "CaixaMsg(Clone)") textos.push_back(msg->Texto->text);
        return textos;
    }
    // Both halves are needed: the menu is found and the login panel is gone.
    bool menuAberto() { return world.find("Menu") != nullptr && world.find("PainelLogin") == nullptr; }
    // Asks whether the keys exist, not what they hold, so even an empty value written on a refused
    // login fails. The progress keys checked are those of "ana".
    void nadaGuardado() {
        auto& store = fresh.store();
        EXPECT_FALSE(store.hasKey("usuario"));
        EXPECT_FALSE(store.hasKey("dados_aluno"));
        for (const char* base : {"atvCompletas", "atvCompletasRA", "atvPixelCompletas"}) EXPECT_FALSE(store.hasKey(std::string(base) + "ana"));
    }
    // Every byte the store has written, to look for what must never be there.
    std::string arquivosDoStore() {
        // SQLite can keep recent writes in the -wal file until they are moved into the main one,
        // so both are searched. A file that isn't there adds nothing.
        std::string tudo;
        for (const char* nome : {"preferences.sqlite", "preferences.sqlite-wal"}) {
            std::ifstream in(fresh.folder() / nome, std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            tudo += s.str();
        }
        return tudo;
    }
};

} // namespace

// A page without the marker and a marked element with nothing in it both give an empty text. When
// no tag follows, the rest of the page is taken, and a second marked element is ignored.
TEST(Uteis, LimpaDadosTakesTheTextAfterTheFirstMarkerUpToTheNextTag) {
    const struct {
        const char* pagina;
        const char* payload;
    } casos[] = {
        {R"(<html><span id="Label1">0</span></html>)", "0"},
        {R"(<span id="Label1">1*S*Nome*2*a*b*c*d*e</span><span id="Label1">x</span>)", "1*S*Nome*2*a*b*c*d*e"},
        {R"(<p>^ antes</p><span id="Label1">7*N*A*1*a*b*c*d*e</span>)", "7*N*A*1*a*b*c*d*e"},
        {R"(<span id="Label1">sem fim)", "sem fim"},
        {R"(<span id="Label1"></span>)", ""},
        {"<html>no marker</html>", ""},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(meadow::Uteis::LimpaDados(c.pagina), c.payload) << c.pagina;
}

TEST_F(LoginPanel, RequestCarriesTheCredentialsPercentEncodedInTheFixedOrder) {
    engine::Settings::set("schoolHost.Brelo", "escola.test");
    engine::Settings::set("schoolPort.Brelo", "175");
    // The brand is a process-wide flag, kept here and put back at the end.
    const bool marca = meadow::Configuracoes::Brelo;
    meadow::Configuracoes::Brelo = true;
    // Runs after the host, port and brand are set, so the address below is built from them.
    meadow::Configuracoes::CarregaConfig();
    // Text is encoded byte by byte from UTF-8: "é" becomes %C3%A9. A space becomes %20 and a plus
    // %2B, so neither can be taken for the other.
    EXPECT_EQ(meadow::Login::Endereco("zé & c=1#+", "a b"),
              "https://escola.test:175/lumoportal/ws/executa.aspx?comando=login&usuario=z%C3%A9%20%26%20c%3D1%23%2B&senha=a%20b");
    // Empty credentials still send both parameters, with nothing after the equals signs.
    EXPECT_EQ(meadow::Login::Endereco("", ""), "https://escola.test:175/lumoportal/ws/executa.aspx?comando=login&usuario=&senha=");
    meadow::Configuracoes::Brelo = marca;
}

TEST_F(LoginPanel, AcceptedLoginStoresTheRecordAndFreshProgressAndOpensTheMenu) {
    ASSERT_TRUE(world.find("PainelLogin"));
    entra("ana", "maçã123");
    EXPECT_TRUE(login().Esconde->activeSelf());  // busy while the request runs
    aguarda();
    ASSERT_TRUE(menuAberto());
    auto& store = fresh.store();
    // The record is stored whole, as received, while progress goes under keys ending in the typed
    // user name: ten entries each for the first two lists and thirteen for the pixel one, all "N".
    EXPECT_EQ(store.getString("dados_aluno"), kAna);
    EXPECT_EQ(store.getString("usuario"), "ana");
    EXPECT_EQ(store.getString("atvCompletasana"), "N|N|N|N|N|N|N|N|N|N");
    EXPECT_EQ(store.getString("atvCompletasRAana"), "N|N|N|N|N|N|N|N|N|N");
    EXPECT_EQ(store.getString("atvPixelCompletasana"), "N|N|N|N|N|N|N|N|N|N|N|N|N");
    EXPECT_EQ(meadow::Aluno::Nome, "Ana Souza");
    EXPECT_TRUE(meadow::Aluno::TemLivro);
    // The log says what came, not who: no name, school, class or e-mail.
    EXPECT_TRUE(engine::Log::contains("RESP: registro de 10 campos, Id 12"));
    // The class number is searched for together with its asterisks, so a plain 305 in some
    // unrelated log line doesn't fail the test.
    for (const auto& linha : engine::Log::lines())
        for (const char* pessoal : {"Ana Souza", "ana@escola.test", "manhã", "*305*"})
            EXPECT_EQ(linha.find(pessoal), std::string::npos) << linha;
    // The password is in neither the store nor the log.
    EXPECT_EQ(arquivosDoStore().find("maçã123"), std::string::npos);
    // The password travels percent-encoded in the address, so a logged address would show this
    // form. The next line looks for the plain one.
    for (const auto& linha : engine::Log::lines()) EXPECT_EQ(linha.find("ma%C3%A7%C3%A3123"), std::string::npos) << linha;
    for (const auto& linha : engine::Log::lines()) EXPECT_EQ(linha.find("maçã123"), std::string::npos) << linha;
}

TEST_F(LoginPanel, ALaterLoginKeepsThePupilsProgressAndANewPupilStartsFresh) {
    // Progress already on the device before the login, which signing in must not reset to "N".
    fresh.store().setString("atvCompletasana", "S|S|N|N|N|N|N|N|N|N");
    entra("ana", "maçã123");
    aguarda();
    ASSERT_TRUE(menuAberto());
    EXPECT_EQ(fresh.store().getString("atvCompletasana"), "S|S|N|N|N|N|N|N|N|N");

    fresh.store().setString("usuario", "");  // logged out
    // The load takes effect on a later frame. No request is running, so aguarda only gives it
    // those frames.
    world.loadScene("menuPrincipal");
    aguarda();
    entra("bruno", "banana");
    aguarda();
    ASSERT_TRUE(menuAberto());
    EXPECT_EQ(fresh.store().getString("atvCompletasbruno"), "N|N|N|N|N|N|N|N|N|N");
    EXPECT_EQ(fresh.store().getString("atvCompletasana"), "S|S|N|N|N|N|N|N|N|N");
}

TEST_F(LoginPanel, RefusedCredentialsShowTheMessageAndStoreNothing) {
    // A known user with a wrong password, then an unknown user with an empty one. The second try
    // uses the same panel, which must be usable again after the first refusal.
    entra("ana", "errada");
    aguarda();
    EXPECT_EQ(mensagens(), std::vector<std::string>{"Usuário ou senha incorreto."});
    EXPECT_FALSE(login().Esconde->activeSelf());
    EXPECT_EQ(login().Senha->text, "errada");  // the panel keeps what was typed
    entra("ninguem", "");
    aguarda();
    EXPECT_EQ(mensagens().size(), 2u);  // each message its own box
    nadaGuardado();
    EXPECT_EQ(world.activeSceneName(), "menuPrincipal");

    // Closing one box removes it by the next frame and leaves the other in place.
    world.findObjectsOfType<meadow::Msg>().at(0)->Sai();
    world.frame(1.0 / 60);
    EXPECT_EQ(mensagens().size(), 1u);
}

TEST_F(LoginPanel, NamesAndPasswordsWithReservedCharactersArriveIntact) {
    // Without encoding, "&" and "=" would split the query, "#" would cut it off and "+" could be
    // read as a space. A successful login shows that both values came out of the trip unchanged.
    entra("zé & cia=1 #2+3", "s&n=h#a+ é");
    aguarda();
    ASSERT_TRUE(menuAberto()) << testing::PrintToString(mensagens());
    EXPECT_EQ(fresh.store().getString("usuario"), "zé & cia=1 #2+3");
    EXPECT_EQ(fresh.store().getString("dados_aluno"), kEspecial);
}

// Only a 200 answer holding the marked element is the service's: any other status, whatever its
// body, and a page without the element (a network's own sign-in page) are no answer at all.
TEST(RespostaLogin, OnlyA200PageOfTheServiceCanLogIn) {
    using Tipo = meadow::RespostaLogin::Tipo;
    // One good page is reused with several statuses, which shows that the status outweighs the
    // content: the record that logs in with 200 counts as no connection with 101, 204, 302 or 0.
    const std::string pagina = school::SchoolService::answerPage(kAna);
    const struct {
        long status;
        std::string pagina;
        Tipo tipo;
    } casos[] = {
        {200, pagina, Tipo::Aceito},
        {101, pagina, Tipo::SemConexao},
        {204, pagina, Tipo::SemConexao},
        {302, pagina, Tipo::SemConexao},
        {0, pagina, Tipo::SemConexao},
        {200, "<html><body>Entre na rede da escola</body></html>", Tipo::SemConexao},
        {200, school::SchoolService::answerPage("0"), Tipo::Recusado},
        {200, school::SchoolService::answerPage(""), Tipo::Invalido},
    };
    for (const auto& c : casos) {
        const auto lida = meadow::RespostaLogin::Le(c.status, c.pagina);
        EXPECT_EQ(lida.tipo, c.tipo) << c.status << " " << c.pagina;
        // The record is filled only for an accepted answer, so no other outcome hands a half-read
        // record to the caller.
        EXPECT_EQ(lida.registro.empty(), c.tipo != Tipo::Aceito);
    }
}

TEST_F(LoginPanel, AnswerPagesAreReadOnlyForAValidRecord) {
    // Holds a start-of-heading, a delete, an escape, a two-byte next-line character and a tab.
    // Only those are removed: the printable "[31m" after the escape stays, and so does the
    // two-byte "ã" in "manhã".
    const std::string comControle = "12*N*Ana\x01 Souza\x7f*305*5A*\x1b[31m\xc2\x85manhã*c*d*ana@escola.test\t";
    // Among the refused rows, one stops at eight fields and one has a letter where the number
    // belongs. Both arrive with status 200 in a proper page, so they are reported as an invalid
    // answer and not as a lost connection.
    const struct {
        std::string pagina;
        bool aceito;
        std::string mensagem;  // or, when accepted, the record stored
        // Rows that leave this out are answered with 200.
        int status = 200;
    } casos[] = {
        {"<html><body>Erro interno</body></html>", false, Mensagem::ERRO_INTERNET},
        // A record, but not in an answer of the service.
        {school::SchoolService::answerPage(kAna), false, Mensagem::ERRO_INTERNET, 302},
        {school::SchoolService::answerPage(kAna), false, Mensagem::ERRO_INTERNET, 201},
        {school::SchoolService::answerPage(kAna), false, Mensagem::ERRO_INTERNET, 203},
        // Control characters never reach the store.
        {school::SchoolService::answerPage(comControle), true, "12*N*Ana Souza*305*5A*[31mmanhã*c*d*ana@escola.test"},
        {school::SchoolService::answerPage("0"), false, Mensagem::LOGIN_INCORRETO},
        {school::SchoolService::answerPage("12*N*Ana*305*a*b*c*d"), false, Mensagem::RESPOSTA_INVALIDA},
        {school::SchoolService::answerPage("x*N*Ana*305*a*b*c*d*e"), false, Mensagem::RESPOSTA_INVALIDA},
        // Sane fields, but one of 5 KiB, or a whole answer of 70 KiB.
        {school::SchoolService::answerPage("12*N*" + std::string(5000, 'a') + "*305*a*b*c*d*e"), false,
         Mensagem::RESPOSTA_INVALIDA},
        {school::SchoolService::answerPage("12*N*Ana*305*a*b*c*d*e" + std::string(70 * 1024, '*')), false,
         Mensagem::RESPOSTA_INVALIDA},
        {"<p>a ^ b</p><span id=\"Label1\">" + kAna + "</span></form>", true, kAna},
    };
    for (const auto& c : casos) {
        // Replaces the answer of the row before, so each login gets exactly this page and status
        // whatever the credentials.
        servico.setAnswerOverride(c.pagina, c.status);
        entra("ana", "maçã123");
        aguarda();
        if (c.aceito) {
            ASSERT_TRUE(menuAberto()) << c.pagina;
            EXPECT_EQ(fresh.store().getString("dados_aluno"), c.mensagem);
            // An accepted row leaves a stored pupil and an open menu. Both must go before the next
            // row: it needs the login panel again, and a refused row checks that nothing is
            // stored.
            fresh.store().deleteAll();
            world.loadScene("menuPrincipal");
            aguarda();
        } else {
            ASSERT_FALSE(mensagens().empty()) << c.pagina;
            EXPECT_EQ(mensagens().back(), c.mensagem) << c.pagina;
            nadaGuardado();
        }
    }
}

// The connection fails at three different points: at the certificate, during a handshake nobody
// answers, and on a port nobody serves. The pupil sees the same message each time, in a box of its
// own, which makes three at the end.
TEST_F(LoginPanel, NoServerAnUntrustedCertificateOrNoAnswerIsAConnectionError) {
    const std::string erro = "Não foi possível conectar ao servidor, por favor verifique sua internet.";
    confia(false);  // the service's own certificate is not trusted
    entra("ana", "maçã123");
    aguarda();
    EXPECT_EQ(mensagens().back(), erro);

    confia(true);
    Mudo mudo;  // answers nothing, not even the handshake
    apontaPara(mudo.port);
    // Set after confia, which installs a new client, and kept well below the time aguarda is
    // willing to wait.
    engine::WebClient::current().setTimeouts(std::chrono::milliseconds(400), std::chrono::milliseconds(300));
    entra("ana", "maçã123");
    aguarda();
    EXPECT_EQ(mensagens().back(), erro);
    EXPECT_FALSE(login().Esconde->activeSelf());

    servico.stop();  // nobody listens
    apontaPara(servico.port());
    entra("ana", "maçã123");
    aguarda();
    EXPECT_EQ(mensagens().size(), 3u);
    EXPECT_EQ(mensagens().back(), erro);
    nadaGuardado();
}

// The shipped settings name placeholder hosts: the pupil's message stays, the log tells why.
TEST_F(LoginPanel, NoSchoolConfiguredIsLoggedPlainlyAndNothingIsSent) {
    // An address under .example, an empty one and one under .invalid: the two endings are reserved
    // and never belong to a real host. Each must be recognised before a request is made.
    for (const char* host : {"portal.brelo.example", "", "escola.invalid"}) {
        SCOPED_TRACE(host);
        // Only the host of the brand in use is replaced, as that is the one the login reads.
        engine::Settings::set(meadow::Configuracoes::Brelo ? "schoolHost.Brelo" : "schoolHost.Quor", host);
        engine::Log::clear();
        entra("ana", "maçã123");
        EXPECT_EQ(engine::WebClient::current().runningCount(), 0u) << "no request to a placeholder";
        aguarda();
        EXPECT_EQ(mensagens().back(), "Não foi possível conectar ao servidor, por favor verifique sua internet.");
        EXPECT_TRUE(engine::Log::contains("Login: nenhuma escola configurada"));
        // The log must name the setting to fill in for the brand in use, not just say that one is
        // missing.
        EXPECT_TRUE(engine::Log::contains(meadow::Configuracoes::Brelo ? "MEADOW_SCHOOLHOST_BRELO" : "MEADOW_SCHOOLHOST_QUOR"));
        EXPECT_FALSE(login().Esconde->activeSelf());
    }
    nadaGuardado();
    // The same login with the real address back must succeed without the log line, so the line
    // depends on the host and isn't written at every login.
    apontaPara(servico.port());
    engine::Log::clear();
    entra("ana", "maçã123");
    aguarda();
    EXPECT_FALSE(engine::Log::contains("nenhuma escola configurada"));
    EXPECT_TRUE(menuAberto());
}

TEST_F(LoginPanel, CloseButtonQuitsTheApp) {
    // The click only records the request to quit, which the test can read without ending its own
    // process. The fixture cleared the flag, so it can only come from here.
    login().clickFecha();
    EXPECT_TRUE(engine::AppControl::quitRequested());
}
