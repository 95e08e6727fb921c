/*
 * Keeps a user's progress as one preference string such as "N|S|N", which marca splits, changes at
 * one entry, joins and stores again. marca does not lengthen a record, so the counts given in
 * inicializa bound the indices that can be marked.
 */
#include "shell/RegistroProgresso.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "shell/controleGeral.h"

namespace meadow {

std::string RegistroProgresso::chave(const std::string& base, const std::string& usuario) { return base + usuario; }

std::vector<std::string> RegistroProgresso::entradas(const std::string& registro) {
    // Starting with one entry gives one more entry than there are bars: "" yields one empty entry
    // and "N||S" yields three, so junta rebuilds the same text.
    std::vector<std::string> out(1);
    for (char c : registro) {
        if (c == '|')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

std::string RegistroProgresso::junta(const std::vector<std::string>& entradas) {
    std::string out;
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        if (i) out += '|';
        out += entradas[i];
    }
    return out;
}

void RegistroProgresso::marca(const std::string& base, int indice, const std::string& rotulo) {
    auto& store = engine::PreferenceStore::current();
    const std::string key = chave(base, controleGeral::getNomeJogador());
    auto lista = entradas(store.getString(key));
    if (indice < 0 || indice >= static_cast<int>(lista.size())) return;
    lista[static_cast<std::size_t>(indice)].assign(1, 'S');
    const std::string registro = junta(lista);
    store.setString(key, registro);
    engine::Log::info(rotulo + registro);
}

void RegistroProgresso::inicializa(const std::string& usuario) {
    struct Inicial {
        const char* base;
        int entradas;
    };
    static constexpr Inicial registros[] = {{DIDATICOS, 10}, {DIDATICOS_RA, 10}, {PIXEL, 13}};
    auto& store = engine::PreferenceStore::current();
    for (const auto& r : registros) {
        const std::string key = chave(r.base, usuario);
        // A record already stored is kept whatever its length, so calling this again for the same
        // user does not erase progress.
        if (store.hasKey(key)) continue;
        store.setString(key, junta(std::vector<std::string>(static_cast<std::size_t>(r.entradas), "N")));
    }
}

} // namespace meadow
