/*
 * Exposes the picture table's types to the engine's reflection and fills each new PixelData with
 * the built-in pictures, so Figuras has its contents right after construction.
 */
#include "painting/PixelData.h"

namespace meadow {

void Linha::describe(engine::RecordBuilder<Linha>& r) { r.field("Pixel", &Linha::Pixel); }

void Figura::describe(engine::RecordBuilder<Figura>& r) {
    r.field("Linhas", &Figura::Linhas).field("CoresParaEscolher", &Figura::CoresParaEscolher);
}

static const engine::Registration<PixelData> registration("PixelData", [](engine::TypeBuilder<PixelData>& t) {
    t.field("Figuras", &PixelData::Figuras);
});

PixelData::PixelData() : Figuras(figurasPixel()) {}

} // namespace meadow
