/*
 * Runs the shared escalaPelaTela at start with the 2208 × 1242 reference size and keeps the
 * factors it hands back; when it returns false, xScale and yScale stay as they were.
 */
#include "animation/escalaParaTela.h"

#include "animation/EscalaUI.h"

namespace meadow {

static const engine::Registration<escalaParaTela> registration("escalaParaTela", [](engine::TypeBuilder<escalaParaTela>& t) {
    t.field("bInitialised", &escalaParaTela::bInitialised).field("renderTexture", &escalaParaTela::renderTexture);
});

void escalaParaTela::start() { escalaTela(); }

void escalaParaTela::escalaTela() {
    engine::Vec2 escala(xScale, yScale);
    if (!escalaPelaTela(*this, "escalaParaTela", engine::Vec2(2208.0f, 1242.0f), escala)) return;
    xScale = escala.x;
    yScale = escala.y;
}

} // namespace meadow
