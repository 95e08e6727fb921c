#pragma once
// Places its object against one side of the screen, or stretches it over the whole screen, each
// time it is enabled. Works in world units, one per screen pixel with the origin at the
// bottom-left (a screen canvas), for an object whose pivot is its bottom-left corner.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace meadow {

class AjustaNaTela : public engine::Component {
public:
    enum class Tipo { CENTRALIZADO = 0, DIREITA = 1, CIMA = 2, ESCALONADO = 3 };

    Tipo tipo = Tipo::CENTRALIZADO;
    float Espaco = 0;  // margin, in the object's local units

    // Run-time, for inspection.
    engine::Vec2 TamanhoTela{0, 0};
    engine::Vec2 Tamanho{0, 0};
    engine::Vec2 Escala{0, 0};

    void onEnable() override;
    void start() override;

    void esperaLayout();
};

} // namespace meadow
