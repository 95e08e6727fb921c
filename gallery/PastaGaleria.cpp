/*
 * Lists the gallery's files and picks those that can fill a page, reading headers only. Files
 * reported through quebrou are remembered with their file time, and mostraveis passes over them
 * until that time differs.
 */
#include "gallery/PastaGaleria.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/media/Png.h"
#include "engine/platform/DataFolder.h"
#include "gallery/OrdemGaleria.h"

namespace meadow {
namespace {

// Whatever wrote it, a file that is no picture only loses its slot.
void foraDaGaleria(const std::string& nome) {
    engine::Log::warning(engine::concat("Galeria: \"", nome, "\" não é uma imagem PNG válida; fica de fora"));
}

} // namespace

std::vector<std::string> PastaGaleria::lista(const std::filesystem::path& pasta) {
    return maisNovasPrimeiro(pasta, engine::DataFolder(pasta).list("*.png"));
}

std::vector<PastaGaleria::Foto> PastaGaleria::mostraveis(const std::filesystem::path& pasta,
                                                         const std::vector<std::string>& nomes, std::size_t quantas,
                                                         bool avisa) {
    std::vector<Foto> out;
    for (const std::string& nome : nomes) {
        // Tested before the file is touched, so no header is read beyond the last slot and
        // `quantas` of 0 reads none.
        if (out.size() == quantas) break;
        const std::filesystem::path arquivo = pasta / nome;
        if (auto q = quebradas_.find(nome); q != quebradas_.end()) {
            std::error_code erro;
            // A time that cannot be read never counts as unchanged: the entry is dropped and the
            // header decides again.
            if (std::filesystem::last_write_time(arquivo, erro) == q->second && !erro) continue;
            quebradas_.erase(q);
        }
        // Only the header: a file it refuses keeps no slot.
        const engine::PngDecodeResult cabecalho = engine::Png::readFileHeader(arquivo);
        if (!cabecalho.error.empty()) {
            if (avisa) foraDaGaleria(nome);
            continue;
        }
        out.push_back({nome, engine::Vec2(static_cast<float>(cabecalho.sourceWidth),
                                          static_cast<float>(cabecalho.sourceHeight))});
    }
    return out;
}

void PastaGaleria::quebrou(const std::filesystem::path& pasta, const std::string& nome) {
    std::error_code erro;
    // Calling this again for the same name replaces the remembered time, so the latest failure is
    // the one that counts.
    quebradas_[nome] = std::filesystem::last_write_time(pasta / nome, erro);
    foraDaGaleria(nome);
}

} // namespace meadow
