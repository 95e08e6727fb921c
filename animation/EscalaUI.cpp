/*
 * Resizes a whole UI tree by one factor, which escalaPelaTela derives from the screen width and a
 * reference size.
 */
#include "animation/EscalaUI.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace meadow {

// Multiplies the current values, so repeated calls compound: 1.5 applied twice gives 2.25.
void escalaRetangulos(engine::SceneObject& raiz, float fator) {
    raiz.forEachInTree([fator](engine::SceneObject& o) {
        if (auto* r = o.rect()) {
            r->setAnchoredPosition(r->anchoredPosition() * fator);
            r->setSizeDelta(r->sizeDelta() * fator);
        }
    });
}

bool escalaPelaTela(engine::Component& quem, const char* tipo, engine::Vec2 referencia, engine::Vec2& escala) {
    const engine::Vec2 tela = engine::Input::screenSize();
    if (!(tela.x > 0) || !(tela.y > 0)) {
        engine::Log::warning(engine::concat(tipo, " em \"", quem.object().path(), "\": tela sem tamanho"));
        return false;
    }
    // A screen 1536 wide against a reference of 1024 gives escala.x = 1.5; the early return above
    // leaves escala untouched.
    escala = tela / referencia;
    // Positions and sizes follow the width alone; the height's share is kept for inspection.
    escalaRetangulos(quem.object(), escala.x);
    return true;
}

} // namespace meadow
