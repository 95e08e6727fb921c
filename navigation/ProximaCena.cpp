/*
 * Picks scene names by testing Configuracoes::Carregou first; only cenaAposVideo goes on to read
 * the stored USUARIO, where an empty name counts as logged out.
 */
#include "navigation/ProximaCena.h"

#include "engine/platform/PreferenceStore.h"
#include "shell/Configuracoes.h"
#include "shell/NomesPlayerPrefs.h"

namespace meadow {

std::string cenaAposVideo() {
    if (Configuracoes::Carregou == 777) return "menuPrincipal";
    const bool logado = !engine::PreferenceStore::current().getString(NomesPlayerPrefs::USUARIO).empty();
    return logado ? "videoPreMenu" : "menuPrincipal";
}

std::string cenaAoFimDoFilme() { return Configuracoes::Carregou == 777 ? "menuPrincipal" : "videoPreMenu"; }

} // namespace meadow
