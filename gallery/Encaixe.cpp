/*
 * Works out fitting scales by plain arithmetic, without state. A thumbnail is first fitted to its
 * box, the result is multiplied by the screen's scale, and those pixels decide how much of the
 * picture to decode.
 */
#include "gallery/Encaixe.h"

#include <algorithm>
#include <cmath>

#include "engine/media/Texture.h"

namespace meadow {

float escalaQueCabe(engine::Vec2 tamanho, engine::Vec2 caixa) {
    if (tamanho.x <= 0 || tamanho.y <= 0) return 1;
    // The tighter axis wins: 400 x 200 in a 100 x 100 box gives min(0.25, 0.5) = 0.25. Small
    // pictures get more than 1.
    return std::min(caixa.x / tamanho.x, caixa.y / tamanho.y);
}

double escalaParaDecodificar(engine::Vec2 tamanho, engine::Vec2 caixaNaTela, std::uint64_t maxPixels) {
    if (tamanho.x <= 0 || tamanho.y <= 0) return 1;
    double escala = 1;
    if (caixaNaTela.x > 0 && caixaNaTela.y > 0) escala = std::min(escala, double(escalaQueCabe(tamanho, caixaNaTela)));
    const double pixels = double(tamanho.x) * double(tamanho.y);
    // Pixels grow with the square of the scale, hence the root: four times too many gives 0.5.
    if (pixels > double(maxPixels)) escala = std::min(escala, std::sqrt(double(maxPixels) / pixels));
    // A box of less than a pixel still shows a pixel.
    const double menor = 1.0 / std::max(tamanho.x, tamanho.y);
    return std::clamp(escala, menor, 1.0);
}

engine::Vec2 tamanhoNaMoldura(const Moldura& moldura, engine::Vec2 tamanho) {
    return tamanho * escalaQueCabe(tamanho, moldura.caixa);
}

double escalaDaMiniatura(const Moldura& moldura, engine::Vec2 tamanho) {
    return escalaParaDecodificar(tamanho, tamanhoNaMoldura(moldura, tamanho) * moldura.escalaNaTela,
                                 engine::Texture::kScreenPixels);
}

} // namespace meadow
