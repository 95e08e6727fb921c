#pragma once
// The gallery folder as its pages see it: every "*.png" directly in it, newest first, and of
// those the ones whose header promises a picture. A file that failed while it was decoded keeps
// no slot until it is written anew.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace meadow {

class PastaGaleria {
public:
    struct Foto {
        std::string nome;
        engine::Vec2 tamanho;  // from its header
    };

    // Every "*.png" file in `pasta`, newest first.
    static std::vector<std::string> lista(const std::filesystem::path& pasta);
    // Of `nomes` in `pasta`, in their order, the ones a page can show, at most `quantas`. A
    // refused header (damaged, or larger than any picture may be) is told in the log when `avisa`.
    std::vector<Foto> mostraveis(const std::filesystem::path& pasta, const std::vector<std::string>& nomes,
                                 std::size_t quantas, bool avisa);
    // `nome` failed while it was decoded: told in the log, and out of the pages until it changes.
    void quebrou(const std::filesystem::path& pasta, const std::string& nome);

private:
    std::map<std::string, std::filesystem::file_time_type> quebradas_;  // with their file time then
};

// Pages of kPorPagina pictures: the page on screen and the index of its first picture.
struct PaginasGaleria {
    static constexpr int kPorPagina = 6;

    int primeira = 0;  // index of the first picture of the page on screen
    int atual = 0;     // the page on screen, from 0

    static int quantas(std::size_t fotos) {
        return static_cast<int>((fotos + kPorPagina - 1) / kPorPagina);
    }
    // A page past the last picture (some went) starts again at the first.
    void cabe(std::size_t fotos) {
        if (primeira > static_cast<int>(fotos) - 1) *this = {};
    }
    void troca(bool mais) {
        primeira = std::max(0, primeira + (mais ? kPorPagina : -kPorPagina));
        atual = std::max(0, atual + (mais ? 1 : -1));
    }
    bool temSeguinte(std::size_t fotos) const { return quantas(fotos) > atual + 1; }
    bool temAnterior() const { return atual > 0; }
};

} // namespace meadow
