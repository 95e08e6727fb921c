// The login's answer: the user name on the first line, the web service's answer after it. The
// same steps the login takes once the request is done (shell/Login.cpp): clean the answer, check
// it, store the record, the user name and the progress records, then read them back the way the
// app does. Every step is the system's own function.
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
#include "shell/Uteis.h"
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

    const std::string resposta = Uteis::LimpaDados(texto);
    if (resposta == "0" || !Aluno::RegistroValido(resposta)) return 0;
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
