/*
 * Works out the object's size in world units from its rectangle and scale, then moves one
 * coordinate or resizes the rectangle to fit the screen. Nothing is carried over between runs, so
 * a repeat gives the same place. A screen that changes size while the object stays enabled is not
 * followed until the next call.
 */
#include "animation/AjustaNaTela.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace meadow {

static const engine::Registration<AjustaNaTela> registration("AjustaNaTela", [](engine::TypeBuilder<AjustaNaTela>& t) {
    t.field("tipo", &AjustaNaTela::tipo).field("Espaco", &AjustaNaTela::Espaco);
});

void AjustaNaTela::onEnable() { esperaLayout(); }

// The first enabling comes before start; placing again there gives the same result.
void AjustaNaTela::start() { esperaLayout(); }

void AjustaNaTela::esperaLayout() {
    engine::RectTransform* r = object().rect();
    if (!r) {
        engine::Log::warning(engine::concat("AjustaNaTela em \"", object().path(), "\": sem RectTransform"));
        return;
    }
    const engine::Vec2 tela = engine::Input::screenSize();
    const engine::Vec2 tamanho = r->size();
    const engine::Vec3 s = object().lossyScale();
    // The margin scales with the object, as its size does: Espaco 10 at scale 2 leaves 20 pixels.
    const float margem = Espaco * s.x;
    TamanhoTela = tela;
    Tamanho = {tamanho.x * s.x, tamanho.y * s.y};
    // An empty rectangle has no scale to the screen; 0 reads better than infinity.
    Escala = {tamanho.x != 0 ? tela.x / tamanho.x : 0, tamanho.y != 0 ? tela.y / tamanho.y : 0};

    engine::Vec3 p = object().position();
    switch (tipo) {
    case Tipo::ESCALONADO:
        object().setPosition({0, 0, 0});
        r->setSize(tela);
        return;
    case Tipo::CENTRALIZADO:
        // With a screen 1920 wide, a width of 400 and a margin of 10, x becomes 960 - 200 - 10 =
        // 750.
        p.x = std::floor(tela.x / 2) - 0.5f * Tamanho.x - margem;
        break;
    case Tipo::DIREITA:
        p.x = tela.x - Tamanho.x - margem;
        break;
    case Tipo::CIMA:
        p.y = tela.y - Tamanho.y - margem;
        break;
    }
    object().setPosition(p);
}

} // namespace meadow
