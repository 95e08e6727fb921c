/*
 * Keeps the reduced copies that let a thumbnail show without decoding its big picture. daFoto
 * derives a copy's file name from the picture's present size and time, so a changed picture simply
 * looks for another name. decodifica tries that file on a worker and falls back to the picture
 * itself, while escreve starts from pixels already in memory. Both end in guarda, which writes the
 * new copy and then clears the outdated ones through removeCopias.
 */
#include "gallery/MiniaturasSalvas.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/media/Png.h"
#include "engine/media/RowDownsampler.h"
#include "engine/media/Texture.h"

namespace meadow {
namespace {

// Copies of `foto` are named after its own name, then its size and time.
std::string prefixo(const std::filesystem::path& foto) { return foto.stem().string() + "."; }

// `nome` is a copy of the picture whose copies start with `p` (and not of "Foto.2" for "Foto").
bool eCopia(const std::string& nome, const std::string& p) {
    // The size test comes before the two subtractions of lengths, which would otherwise wrap
    // around on a short name.
    if (nome.rfind(p, 0) != 0 || nome.size() < p.size() + 4 || nome.compare(nome.size() - 4, 4, ".png") != 0) return false;
    const std::string meio = nome.substr(p.size(), nome.size() - p.size() - 4);
    // For "Foto.", the name "Foto.2048-17.png" leaves "2048-17" and passes; "Foto.2.2048-17.png"
    // leaves "2.2048-17", whose first part has a dot, and fails. The search starts at 1 so that
    // the size has at least one digit.
    const auto traco = meio.find('-', 1);
    auto digitos = [](const std::string& t) { return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos; };
    // A time count below zero brings a minus sign of its own, as in "2048--17", so one more dash
    // is stepped over.
    return traco != std::string::npos && digitos(meio.substr(0, traco)) &&
           digitos(meio[traco + 1] == '-' ? meio.substr(traco + 2) : meio.substr(traco + 1));
}

void removeCopias(const std::filesystem::path& foto, const std::filesystem::path& menos) {
    std::error_code erro;
    const std::filesystem::path dir = MiniaturasSalvas::pasta(foto);
    const std::string p = prefixo(foto);
    for (const auto& e : std::filesystem::directory_iterator(dir, erro)) {
        const std::string nome = e.path().filename().string();
        // With an empty `menos` no entry is spared.
        if (!eCopia(nome, p) || e.path() == menos) continue;
        std::error_code ignorado;
        std::filesystem::remove(e.path(), ignorado);
    }
}

} // namespace

std::filesystem::path MiniaturasSalvas::daFoto(const std::filesystem::path& foto) {
    std::error_code erro;
    const auto quando = std::filesystem::last_write_time(foto, erro);
    if (erro) return {};
    const auto bytes = std::filesystem::file_size(foto, erro);
    if (erro) return {};
    return pasta(foto) / engine::concat(prefixo(foto), bytes, '-', quando.time_since_epoch().count(), ".png");
}

void MiniaturasSalvas::guarda(const std::filesystem::path& foto, const std::filesystem::path& destino,
                              const engine::Image& copia) {
    std::error_code erro;
    std::filesystem::create_directories(destino.parent_path(), erro);
    if (const engine::Result<> escrito = engine::Png::writeFile(copia, destino); !escrito) {
        engine::Log::warning(engine::concat("Galeria: miniatura de ", foto.filename().string(), " não gravada: ", escrito.error()));
        return;
    }
    // Reached only after a successful write, so a failed one deletes nothing.
    removeCopias(foto, destino);
}

std::shared_ptr<engine::BackgroundTextureDecode> MiniaturasSalvas::decodifica(
    const std::filesystem::path& foto, engine::Vec2 tamanho, double escala,
    engine::BackgroundTextureDecode::Priority prioridade) {
    const std::filesystem::path copia = daFoto(foto);
    const int w = static_cast<int>(tamanho.x);
    const int h = static_cast<int>(tamanho.y);
    return std::make_shared<engine::BackgroundTextureDecode>(
        [foto, copia, w, h, escala]() -> std::shared_ptr<engine::Texture> {
            std::error_code erro;
            // An empty `copia` means the picture's size or time could not be read: the picture is
            // still tried, but no copy is looked for or left behind.
            if (!copia.empty() && std::filesystem::exists(copia, erro))
                if (auto t = engine::Texture::fromSmallerCopy(copia, foto, w, h, escala)) return t;
            auto t = engine::Texture::fromPngFileAtScale(foto, escala);
            // What was decoded is the copy the next page needs (never a picture's own size).
            if (t && !copia.empty() && t->decodedScale() < 1) guarda(foto, copia, t->image());
            return t;
        },
        prioridade);
}

void MiniaturasSalvas::escreve(const std::filesystem::path& foto, std::shared_ptr<const engine::Image> imagem) {
    // An image without pixels would also make the division below one by zero.
    if (!imagem || imagem->empty()) return;
    const std::filesystem::path destino = daFoto(foto);
    if (destino.empty()) return;
    // 1280 × 960 gives 640 / 1280 = 0.5, a copy of 640 × 480; 300 × 200 is capped at 1 and never
    // enlarged.
    const double escala = std::min(1.0, static_cast<double>(kLado) / std::max(imagem->width(), imagem->height()));
    // The worker shares ownership of the pixels, so the caller may drop its own pointer at once.
    engine::BackgroundWork::run([foto, destino, imagem = std::move(imagem), escala] {
        guarda(foto, destino, engine::RowDownsampler::atScale(*imagem, escala));
    });
}

void MiniaturasSalvas::esquece(const std::filesystem::path& foto) { removeCopias(foto, {}); }

} // namespace meadow
