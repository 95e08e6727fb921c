#include "shell/Configuracoes.h"

#include <string_view>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Settings.h"
#include "shell/NomesPlayerPrefs.h"

namespace meadow {
namespace {

// Port and path of each brand's service are fixed; only the host is the deployment's.
struct Endpoint {
    const char* settingsKey;
    int port;
    const char* path;
};
constexpr Endpoint kBrelo{"schoolHost.Brelo", 175, "/lumoportal/ws/executa.aspx"};
constexpr Endpoint kQuor{"schoolHost.Quor", 177, "/quorportal/ws/executa.aspx"};

} // namespace

bool Configuracoes::Brelo = std::string_view(MEADOW_BRAND_NAME) == "Brelo";
std::string Configuracoes::urlServidor;
const std::string Configuracoes::NOME_LIVRO = "Meadow Steps Reader";
bool Configuracoes::NOT_ATIVO = false;
int Configuracoes::Carregou = 0;
engine::Signal<> Configuracoes::ContinuaStart;

std::string& Configuracoes::CaminhoGaleria() {
    static std::string path = engine::DataFolder::current().path().string();
    return path;
}

void Configuracoes::CarregaConfig() {
    const Endpoint& e = Brelo ? kBrelo : kQuor;
    urlServidor = "https://" + engine::Settings::get(e.settingsKey) + ":" + std::to_string(e.port) + e.path;
}

void Configuracoes::CarregaConf() {
    NOT_ATIVO = engine::PreferenceStore::current().getInt(NomesPlayerPrefs::NOT_ATIVO) == 1;
}

bool Configuracoes::ATIVA_NOT() {
    NOT_ATIVO = !NOT_ATIVO;
    engine::PreferenceStore::current().setInt(NomesPlayerPrefs::NOT_ATIVO, NOT_ATIVO ? 1 : 0);
    return NOT_ATIVO;
}

} // namespace meadow
