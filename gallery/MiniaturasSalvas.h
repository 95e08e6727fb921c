#pragma once
// Small copies of the gallery's pictures, kept in a folder of their own in the data folder
// (".miniaturas", never among the pictures), so a page shows without decoding the big files.
// A copy's name holds its picture's size and time: one whose picture changed is not used and
// is made again, one whose picture the gallery deletes goes with it.
//
// The screens that save a picture write its copy from the saved pixels; any other picture gets
// one from its first decoding for a page.
#include <filesystem>
#include <memory>

#include "engine/core/Math.h"
#include "engine/media/BackgroundTextureDecode.h"
#include "engine/media/Image.h"

namespace meadow {

class MiniaturasSalvas {
public:
    // The longest side of a copy made from a saved picture: a thumbnail's frame on a large
    // tablet holds fewer pixels.
    static constexpr int kLado = 640;

    // The folder of the copies of `foto`; pastaDasFotos: of the pictures in `fotos`.
    static std::filesystem::path pasta(const std::filesystem::path& foto) { return pastaDasFotos(foto.parent_path()); }
    static std::filesystem::path pastaDasFotos(const std::filesystem::path& fotos) { return fotos / ".miniaturas"; }
    // Where the copy of `foto` as it is now would be; empty when `foto` cannot be read.
    static std::filesystem::path daFoto(const std::filesystem::path& foto);

    // The thumbnail of `foto` (a picture of `tamanho`) at `escala` of its sides, on a worker: from
    // its copy when that holds enough pixels, else from the picture itself, which then leaves
    // its copy for the next time.
    static std::shared_ptr<engine::BackgroundTextureDecode> decodifica(
        const std::filesystem::path& foto, engine::Vec2 tamanho, double escala,
        engine::BackgroundTextureDecode::Priority prioridade = engine::BackgroundTextureDecode::Priority::Now);
    // `foto` was just written from `imagem`: its copy is written on a worker.
    static void escreve(const std::filesystem::path& foto, std::shared_ptr<const engine::Image> imagem);
    // `foto` is gone: so are its copies.
    static void esquece(const std::filesystem::path& foto);

private:
    // Writes `copia` as the copy of `foto` and removes its older ones. Safe on a worker.
    static void guarda(const std::filesystem::path& foto, const std::filesystem::path& destino,
                       const engine::Image& copia);
};

} // namespace meadow
