#pragma once
// Multiplies the anchored position and the size of an object's UI rectangle and of every UI
// rectangle below it (inactive ones too) by one factor: the shared step of escalaParaTela and
// escalaTamanhoTela.
namespace engine {
class SceneObject;
}

namespace meadow {

void escalaRetangulos(engine::SceneObject& raiz, float fator);

} // namespace meadow
