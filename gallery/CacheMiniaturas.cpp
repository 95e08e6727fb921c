/*
 * Lookups and stores both go through a key built from the file's current state on disk, so every
 * call to either reads the file's time and size. A hit moves its entry to the back of the deque
 * and a store appends there, which leaves the longest unused at the front to be dropped. Removal
 * goes by path instead, taking a file's entries at every scale.
 */
#include "gallery/CacheMiniaturas.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/core/Log.h"
#include "gallery/MiniaturasSalvas.h"

namespace meadow {

CacheMiniaturas& CacheMiniaturas::daGaleria() {
    static CacheMiniaturas cache;
    return cache;
}

std::string CacheMiniaturas::chave(const std::filesystem::path& arquivo, double escala) {
    std::error_code erro;
    const auto quando = std::filesystem::last_write_time(arquivo, erro);
    if (erro) return {};
    const auto bytes = std::filesystem::file_size(arquivo, erro);
    if (erro) return {};
    // The scale is rounded to millionths, so tiny float differences still match: 0.25 and
    // 0.2500001 both give 250000.
    return engine::concat(arquivo.string(), '|', quando.time_since_epoch().count(), '|', bytes, '|',
                          std::lround(escala * 1e6));
}

std::shared_ptr<engine::BackgroundTextureDecode> CacheMiniaturas::procura(const std::filesystem::path& arquivo,
                                                                          double escala) {
    const std::string c = chave(arquivo, escala);
    if (c.empty()) return nullptr;
    auto e = std::find_if(entradas_.begin(), entradas_.end(), [&](const Entrada& x) { return x.chave == c; });
    if (e == entradas_.end()) return nullptr;
    // Moved out first, since erasing invalidates `e`.
    Entrada usada = std::move(*e);
    entradas_.erase(e);
    entradas_.push_back(std::move(usada));
    return entradas_.back().decodificacao;
}

void CacheMiniaturas::guarda(const std::filesystem::path& arquivo, double escala,
                             std::shared_ptr<engine::BackgroundTextureDecode> decodificacao) {
    std::string c = chave(arquivo, escala);
    if (c.empty() || !decodificacao) return;
    // Only the same key is replaced; an entry from before the file was rewritten has another key
    // and stays until it is pushed out or removed by path.
    std::erase_if(entradas_, [&](const Entrada& x) { return x.chave == c; });
    entradas_.push_back({std::move(c), arquivo.string(), std::move(decodificacao)});
    while (entradas_.size() > kMaximo) entradas_.pop_front();
}

bool CacheMiniaturas::decodificando() const {
    // No null check is needed, as guarda refuses a null decoding.
    return std::any_of(entradas_.begin(), entradas_.end(), [](const Entrada& e) { return !e.decodificacao->ready(); });
}

void CacheMiniaturas::guardaSo(const std::vector<std::string>& arquivos) {
    // Paths are compared as text, so callers must spell them as they did when storing.
    std::erase_if(entradas_, [&](const Entrada& e) { return std::find(arquivos.begin(), arquivos.end(), e.arquivo) == arquivos.end(); });
}

void CacheMiniaturas::esquece(const std::filesystem::path& arquivo) {
    // Matched by path because a deleted file no longer yields a key.
    std::erase_if(entradas_, [&](const Entrada& x) { return x.arquivo == arquivo.string(); });
    MiniaturasSalvas::esquece(arquivo);
}

void CacheMiniaturas::guardaSalva(const std::filesystem::path& arquivo, std::shared_ptr<const engine::Image> imagem) {
    // Comes before the frame check, so the disk copy does not depend on a measured frame.
    MiniaturasSalvas::escreve(arquivo, imagem);
    if (!moldura_ || !imagem || imagem->empty()) return;
    const engine::Vec2 tamanho(static_cast<float>(imagem->width()), static_cast<float>(imagem->height()));
    const double escala = escalaDaMiniatura(*moldura_, tamanho);
    guarda(arquivo, escala,
           std::make_shared<engine::BackgroundTextureDecode>(std::move(imagem), arquivo, escala,
                                                             engine::BackgroundTextureDecode::Priority::WhenIdle));
}

} // namespace meadow
