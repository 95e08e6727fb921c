/*
 * Holds shared settings as static state and builds the school service's address. Brelo picks one
 * of two Endpoint entries; CarregaConfig joins it with the settings into urlServidor, which is
 * empty until then, while SemEscola judges the same host without changing anything. The
 * notification flag has its own path: CarregaConf reads it from the preference store, and
 * ATIVA_NOT flips it and writes it back.
 */
#include "shell/Configuracoes.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Settings.h"
#include "shell/NomesPlayerPrefs.h"

namespace meadow {
namespace {

// The path of each brand's service is fixed; host and port are the deployment's (the port
// setting exists so a stand-in service can run without the rights a port under 1024 needs).
struct Endpoint {
    const char* hostKey;
    const char* portKey;
    const char* port;
    const char* path;
};
constexpr Endpoint kBrelo{"schoolHost.Brelo", "schoolPort.Brelo", "175", "/lumoportal/ws/executa.aspx"};
constexpr Endpoint kQuor{"schoolHost.Quor", "schoolPort.Quor", "177", "/quorportal/ws/executa.aspx"};

bool validPort(const std::string& text) {
    // At most five characters, all digits, keep std::stoi from overflowing or throwing: "177"
    // passes; "0", "-1" and "65536" do not.
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const int n = std::stoi(text);
    return n > 0 && n < 65536;
}

} // namespace

// Set from the build's brand name; a name other than "Brelo" selects the kQuor entry.
bool Configuracoes::Brelo = std::string_view(MEADOW_BRAND_NAME) == "Brelo";
std::string Configuracoes::urlServidor;
const std::string Configuracoes::NOME_LIVRO = "Meadow Steps Reader";
bool Configuracoes::NOT_ATIVO = false;
int Configuracoes::Carregou = 0;
engine::Signal<> Configuracoes::ContinuaStart;

std::string& Configuracoes::CaminhoGaleria() {
    // Read once: a later change of the current data folder is not followed, but a caller can
    // assign another path through the returned reference.
    static std::string path = engine::DataFolder::current().path().string();
    return path;
}

void Configuracoes::CarregaConfig() {
    const Endpoint& e = Brelo ? kBrelo : kQuor;
    std::string port = engine::Settings::get(e.portKey, e.port);
    if (!validPort(port)) {
        engine::Log::error(engine::concat("Configuracoes: \"", e.portKey, "\" não é uma porta (", port, "); usando ", e.port));
        port = e.port;
    }
    urlServidor = "https://" + engine::Settings::get(e.hostKey) + ":" + port + e.path;
}

std::string Configuracoes::SemEscola() {
    const Endpoint& e = Brelo ? kBrelo : kQuor;
    const std::string host = engine::Settings::get(e.hostKey);
    const auto termina = [&host](std::string_view fim) {
        // The length test comes first because, for a host shorter than the ending, the unsigned
        // subtraction would wrap round.
        return host.size() >= fim.size() && host.compare(host.size() - fim.size(), fim.size(), fim) == 0;
    };
    // Names under these are reserved for examples and never reach a real school.
    if (!host.empty() && !termina(".example") && !termina(".invalid")) return {};
    return engine::concat("Login: nenhuma escola configurada: \"", e.hostKey, "\" é \"", host,
                          "\"; defina o endereço do serviço da escola em content/settings.json ou em ",
                          engine::Settings::environmentName(e.hostKey), " (scripts/run inicia o serviço de teste)");
}

void Configuracoes::CarregaConf() {
    NOT_ATIVO = engine::PreferenceStore::current().getInt(NomesPlayerPrefs::NOT_ATIVO) == 1;
}

bool Configuracoes::ATIVA_NOT() {
    // Flips the value in memory, not the stored one, so CarregaConf must have run or the caller
    // must have set NOT_ATIVO, as Aluno::Salva does.
    NOT_ATIVO = !NOT_ATIVO;
    engine::PreferenceStore::current().setInt(NomesPlayerPrefs::NOT_ATIVO, NOT_ATIVO ? 1 : 0);
    return NOT_ATIVO;
}

} // namespace meadow
