#include "shell/controleGeral.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "shell/NomesPlayerPrefs.h"
#include "shell/RegistroProgresso.h"

namespace meadow {

std::string controleGeral::getNomeJogador() {
    const std::string nome = engine::PreferenceStore::current().getString(NomesPlayerPrefs::USUARIO);
    engine::Log::info("Nome jogador carregado: " + nome);
    return nome;
}

void controleGeral::completouDidatico(int numAtv) {
    RegistroProgresso::marca(RegistroProgresso::DIDATICOS, numAtv - 1, "STR didaticos: ");
}

void controleGeral::completouDidaticoRA(int numAtv) {
    RegistroProgresso::marca(RegistroProgresso::DIDATICOS_RA, numAtv, "STR didaticosRA: ");
}

} // namespace meadow
