// The login's answer: the user name on the first line, the web service's answer after it. The
// same steps the login takes once the request is done (shell/Login.cpp): read the answer, store
// the record, the user name and the progress records, then read them back the way the app does.
// Every step is the system's own function. Whatever the page, an answer of another status never
// logs in, the stored record holds no control character, and the log line holds no field but
// the pupil's ID.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "shell/Aluno.h"
#include "shell/NomesPlayerPrefs.h"
#include "shell/RegistroProgresso.h"
#include "shell/RespostaLogin.h"
#include "shell/controleGeral.h"

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

engine::PreferenceStore& store() {
    static const bool once = [] {
        engine::Log::setSink(nullptr);
        // In memory: a durable write per step would make each run cost a disk flush.
        engine::PreferenceStore::setCurrent(std::make_unique<engine::PreferenceStore>(":memory:"));
        return true;
    }();
    (void)once;
    return engine::PreferenceStore::current();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace meadow;
    engine::PreferenceStore& prefs = store();
    prefs.deleteAll();
    engine::Log::clear();

    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string usuario = lineEnd == std::string::npos ? std::string() : input.substr(0, lineEnd);
    const std::string texto = lineEnd == std::string::npos ? input : input.substr(lineEnd + 1);

    for (long outro : {0L, 101L, 204L, 302L, 500L})
        require(RespostaLogin::Le(outro, texto).tipo == RespostaLogin::Tipo::SemConexao);
    const RespostaLogin lida = RespostaLogin::Le(200, texto);
    if (lida.tipo != RespostaLogin::Tipo::Aceito) {
        // Nothing of a refused or invalid payload but its size reaches the log.
        require(lida.linhaLog.empty() || lida.linhaLog == "RESP: 0" || lida.linhaLog.rfind("RESP: (", 0) == 0);
        return 0;
    }
    const std::string& resposta = lida.registro;
    require(Aluno::RegistroValido(resposta));
    for (unsigned char c : resposta) require(c >= 0x20 && c != 0x7F);
    const std::size_t campos = static_cast<std::size_t>(std::count(resposta.begin(), resposta.end(), '*')) + 1;
    require(lida.linhaLog == engine::concat("RESP: registro de ", campos, " campos, Id ", resposta.substr(0, resposta.find('*'))));
    Aluno::Salva(resposta);
    prefs.setString(NomesPlayerPrefs::USUARIO, usuario);
    RegistroProgresso::inicializa(usuario);

    require(prefs.getString(NomesPlayerPrefs::DADOS_ALUNO) == resposta);
    require(Aluno::Carrega());
    require(controleGeral::getNomeJogador() == usuario);
    for (const char* base : {RegistroProgresso::DIDATICOS, RegistroProgresso::DIDATICOS_RA, RegistroProgresso::PIXEL}) {
        const auto entradas = RegistroProgresso::entradas(prefs.getString(RegistroProgresso::chave(base, usuario)));
        require(entradas.size() == 10 || entradas.size() == 13);
    }
    controleGeral::completouDidatico(3);
    controleGeral::completouDidaticoRA(0);
    return 0;
}
