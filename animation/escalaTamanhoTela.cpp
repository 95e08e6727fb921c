/*
 * Runs the shared escalaPelaTela at start with a 1 × 1 reference, which makes the factor the
 * screen width itself; when it returns false, xScale and yScale keep their values.
 */
#include "animation/escalaTamanhoTela.h"

#include "animation/EscalaUI.h"

namespace meadow {

static const engine::Registration<escalaTamanhoTela> registration("escalaTamanhoTela", [](engine::TypeBuilder<escalaTamanhoTela>& t) {
    t.field("bInitialised", &escalaTamanhoTela::bInitialised).field("renderTexture", &escalaTamanhoTela::renderTexture);
});

void escalaTamanhoTela::start() { escalaTela(); }

void escalaTamanhoTela::escalaTela() {
    engine::Vec2 escala(xScale, yScale);
    if (!escalaPelaTela(*this, "escalaTamanhoTela", engine::Vec2(1.0f, 1.0f), escala)) return;
    xScale = escala.x;
    yScale = escala.y;
}

} // namespace meadow
