/*
 * Takes the screen size at start and passes its width as the factor to escalaRetangulos, so on a
 * 2000-pixel screen a stored 0.25 becomes 500; running it again would multiply the result again.
 */
#include "animation/escalaTamanhoTela.h"

#include "animation/EscalaUI.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace meadow {

static const engine::Registration<escalaTamanhoTela> registration("escalaTamanhoTela", [](engine::TypeBuilder<escalaTamanhoTela>& t) {
    t.field("bInitialised", &escalaTamanhoTela::bInitialised).field("renderTexture", &escalaTamanhoTela::renderTexture);
});

void escalaTamanhoTela::start() { escalaTela(); }

void escalaTamanhoTela::escalaTela() {
    const engine::Vec2 tela = engine::Input::screenSize();
    // A zero width would turn the fractions into zeros, and they could not be recovered.
    if (!(tela.x > 0) || !(tela.y > 0)) {
        engine::Log::warning(engine::concat("escalaTamanhoTela em \"", object().path(), "\": tela sem tamanho"));
        return;
    }
    xScale = tela.x;
    yScale = tela.y;  // kept for inspection: fractions are of the width alone
    escalaRetangulos(object(), xScale);
}

} // namespace meadow
