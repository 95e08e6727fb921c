#pragma once
// How far a picture must be scaled to fit inside a box, keeping its aspect.
#include "engine/core/Math.h"

namespace meadow {

// The largest uniform scale at which `tamanho` fits inside `caixa`; 1 for an empty size.
float escalaQueCabe(engine::Vec2 tamanho, engine::Vec2 caixa);

} // namespace meadow
