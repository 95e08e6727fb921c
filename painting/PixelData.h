#pragma once
// The picture table of the pixel-art game: thirteen pictures of 11 x 11 cells, each with a palette
// of 2 to 6 colours. Cell value 0 is empty; k paints with palette colour k (and is the number the
// pupil sees). The list index is the picture number, the entry of "atvPixelCompletas" and the Id
// a choice button passes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace meadow {

struct Linha {
    std::vector<int> Pixel;  // left to right

    static void describe(engine::RecordBuilder<Linha>& r);
};

struct Figura {
    std::vector<Linha> Linhas;                      // top to bottom
    std::vector<engine::Color> CoresParaEscolher;  // colour k is CoresParaEscolher[k - 1]

    static void describe(engine::RecordBuilder<Figura>& r);
};

class PixelData : public engine::Component {
public:
    static constexpr int kFiguras = 13;
    static constexpr int kLado = 11;  // cells per row and rows per picture

    std::vector<Figura> Figuras;

    // The table is built with the component, in picture order.
    PixelData();
};

// The built-in pictures (FigurasPixel.cpp), in picture order.
std::vector<Figura> figurasPixel();

} // namespace meadow
