#pragma once
// Multiplies the anchored position and the size of an object's UI rectangle and of every UI
// rectangle below it (inactive ones too) by one factor: the shared step of escalaParaTela and
// escalaTamanhoTela.
#include "engine/core/Math.h"

namespace engine {
class Component;
class SceneObject;
}

namespace meadow {

void escalaRetangulos(engine::SceneObject& raiz, float fator);

// The screen's size divided by `referencia`, and every rectangle under `quem`'s object scaled by
// its width share; false (with a warning naming `tipo`) before the screen has a size, when every
// rectangle would collapse to nothing.
bool escalaPelaTela(engine::Component& quem, const char* tipo, engine::Vec2 referencia, engine::Vec2& escala);

} // namespace meadow
