#pragma once
// The gallery's thumbnails decoded before, kept in memory only (nothing is written anywhere), so
// a page seen again shows at once: the last kMaximo, each known by its file, the file's time and
// size, and the scale it was decoded at. A file written anew is decoded anew.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/media/Texture.h"

namespace meadow {

class CacheMiniaturas {
public:
    static constexpr std::size_t kMaximo = 18;  // three pages

    // Nullptr when that file at that scale is not kept.
    std::shared_ptr<engine::Texture> procura(const std::filesystem::path& arquivo, double escala);
    void guarda(const std::filesystem::path& arquivo, double escala, std::shared_ptr<engine::Texture> textura);
    std::size_t tamanho() const { return entradas_.size(); }

private:
    struct Entrada {
        std::string chave;
        std::shared_ptr<engine::Texture> textura;
    };
    // Empty when the file cannot be read.
    static std::string chave(const std::filesystem::path& arquivo, double escala);

    std::deque<Entrada> entradas_;  // least recently used first
};

} // namespace meadow
