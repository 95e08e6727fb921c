#pragma once
// How far a picture must be scaled to fit inside a box, keeping its aspect.
#include <cstdint>

#include "engine/core/Math.h"

namespace meadow {

// The largest uniform scale at which `tamanho` fits inside `caixa`; 1 for an empty size.
float escalaQueCabe(engine::Vec2 tamanho, engine::Vec2 caixa);

// The share of its sides to decode a picture of `tamanho` at, to fill `caixaNaTela` (screen
// pixels) and no more: in (0, 1], and never more than `maxPixels` decoded.
double escalaParaDecodificar(engine::Vec2 tamanho, engine::Vec2 caixaNaTela, std::uint64_t maxPixels);

// A thumbnail's frame: its box, and the scale the screen draws the box at (both axes).
struct Moldura {
    engine::Vec2 caixa;
    engine::Vec2 escalaNaTela;
};

// The thumbnail of a picture of `tamanho` fitted into the frame: the sides it takes there, and
// the share of its sides to decode it at for the pixels it covers on the screen.
engine::Vec2 tamanhoNaMoldura(const Moldura& moldura, engine::Vec2 tamanho);
double escalaDaMiniatura(const Moldura& moldura, engine::Vec2 tamanho);

} // namespace meadow
