#include "animation/escalaParaTela.h"

#include "animation/EscalaUI.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace meadow {

static const engine::Registration<escalaParaTela> registration("escalaParaTela", [](engine::TypeBuilder<escalaParaTela>& t) {
    t.field("bInitialised", &escalaParaTela::bInitialised).field("renderTexture", &escalaParaTela::renderTexture);
});

void escalaParaTela::start() { escalaTela(); }

void escalaParaTela::escalaTela() {
    const engine::Vec2 tela = engine::Input::screenSize();
    if (!(tela.x > 0) || !(tela.y > 0)) {
        // Before the screen has a size every rectangle would collapse to nothing.
        engine::Log::warning(engine::concat("escalaParaTela em \"", object().path(), "\": tela sem tamanho"));
        return;
    }
    xScale = tela.x / 2208.0f;
    yScale = tela.y / 1242.0f;  // kept for inspection: positions and sizes follow the width alone
    escalaRetangulos(object(), xScale);
}

} // namespace meadow
