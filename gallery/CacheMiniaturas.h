#pragma once
// The gallery's thumbnails decoded in this run, kept in memory (their small copies on disk are
// MiniaturasSalvas'), so a page whose pictures were decoded before, ahead of the tap or on a
// showing before, shows at once: the last kMaximo while the gallery pages, only its first page's
// once it closes; each known by its file, the file's time and size, and the scale it is decoded at. A
// file written anew is decoded anew. An entry is the decoding itself, done or on its way, so a
// page that opens while it runs waits for it instead of starting another.
//
// One for the run (daGaleria), shared by the gallery and the screens that save its pictures.
// Main thread only.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/BackgroundTextureDecode.h"
#include "engine/media/Image.h"
#include "gallery/Encaixe.h"

namespace meadow {

class CacheMiniaturas {
public:
    static constexpr std::size_t kMaximo = 18;  // three pages

    static CacheMiniaturas& daGaleria();

    // Nullptr when that file at that scale is not kept.
    std::shared_ptr<engine::BackgroundTextureDecode> procura(const std::filesystem::path& arquivo, double escala);
    void guarda(const std::filesystem::path& arquivo, double escala,
                std::shared_ptr<engine::BackgroundTextureDecode> decodificacao);
    // Only the thumbnails of these files stay (the gallery closed: what its next opening shows).
    void guardaSo(const std::vector<std::string>& arquivos);
    // The file is gone: its thumbnails, here and on disk, go too.
    void esquece(const std::filesystem::path& arquivo);
    std::size_t tamanho() const { return entradas_.size(); }
    // Some kept decoding has not finished.
    bool decodificando() const;

    // The thumbnails' frame on the screen, as the gallery last measured it: what a picture saved
    // elsewhere is made small for.
    void lembraMoldura(const Moldura& moldura) { moldura_ = moldura; }
    const std::optional<Moldura>& moldura() const { return moldura_; }
    // A picture just written to `arquivo` by the app: its small copy written, and its thumbnail
    // made from its pixels, when idle, for the frame the gallery measured (nothing before a
    // gallery has measured it).
    void guardaSalva(const std::filesystem::path& arquivo, std::shared_ptr<const engine::Image> imagem);

private:
    struct Entrada {
        std::string chave;
        std::string arquivo;
        std::shared_ptr<engine::BackgroundTextureDecode> decodificacao;
    };
    // Empty when the file cannot be read.
    static std::string chave(const std::filesystem::path& arquivo, double escala);

    std::deque<Entrada> entradas_;  // least recently used first
    std::optional<Moldura> moldura_;
};

} // namespace meadow
