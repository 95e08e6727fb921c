#include "gallery/Encaixe.h"

#include <algorithm>

namespace meadow {

float escalaQueCabe(engine::Vec2 tamanho, engine::Vec2 caixa) {
    if (tamanho.x <= 0 || tamanho.y <= 0) return 1;
    return std::min(caixa.x / tamanho.x, caixa.y / tamanho.y);
}

} // namespace meadow
