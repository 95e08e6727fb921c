#include "gallery/CacheMiniaturas.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"

namespace meadow {

std::string CacheMiniaturas::chave(const std::filesystem::path& arquivo, double escala) {
    std::error_code erro;
    const auto quando = std::filesystem::last_write_time(arquivo, erro);
    if (erro) return {};
    const auto bytes = std::filesystem::file_size(arquivo, erro);
    if (erro) return {};
    return engine::concat(arquivo.string(), '|', quando.time_since_epoch().count(), '|', bytes, '|',
                          std::lround(escala * 1e6));
}

std::shared_ptr<engine::Texture> CacheMiniaturas::procura(const std::filesystem::path& arquivo, double escala) {
    const std::string c = chave(arquivo, escala);
    if (c.empty()) return nullptr;
    auto e = std::find_if(entradas_.begin(), entradas_.end(), [&](const Entrada& x) { return x.chave == c; });
    if (e == entradas_.end()) return nullptr;
    Entrada usada = std::move(*e);
    entradas_.erase(e);
    entradas_.push_back(std::move(usada));
    return entradas_.back().textura;
}

void CacheMiniaturas::guarda(const std::filesystem::path& arquivo, double escala, std::shared_ptr<engine::Texture> textura) {
    std::string c = chave(arquivo, escala);
    if (c.empty() || !textura) return;
    std::erase_if(entradas_, [&](const Entrada& x) { return x.chave == c; });
    entradas_.push_back({std::move(c), std::move(textura)});
    while (entradas_.size() > kMaximo) entradas_.pop_front();
}

} // namespace meadow
