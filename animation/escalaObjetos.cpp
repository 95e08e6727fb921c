/*
 * Stretches the object at start so that its local x and y scales are the screen size over the
 * reference size; a 1104 × 1242 screen with the default reference gives 0.5 and 1.
 */
#include "animation/escalaObjetos.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"

namespace meadow {

static const engine::Registration<escalaObjetos> registration("escalaObjetos", [](engine::TypeBuilder<escalaObjetos>& t) {
    t.field("tamanhoH", &escalaObjetos::tamanhoH).field("tamanhoW", &escalaObjetos::tamanhoW);
});

void escalaObjetos::start() { SetCurrentResolution(); }

void escalaObjetos::SetCurrentResolution() {
    // Written as negated comparisons so that a NaN from the scene data is refused too, along with
    // zero and negatives.
    if (!(tamanhoH > 0) || !(tamanhoW > 0)) {
        // A scale over no reference size would be infinite: leave the object as it is.
        engine::Log::warning(engine::concat("escalaObjetos em \"", object().path(), "\": tamanho de referência ",
                                            tamanhoW, "x", tamanhoH, " inválido"));
        return;
    }
    const engine::Vec2 tela = engine::Input::screenSize();
    novaEscala = tela.y / tamanhoH;
    // Starts from the present scale so that z is kept.
    engine::Vec3 escala = object().localScale();
    escala.x = tela.x / tamanhoW;
    escala.y = tela.y / tamanhoH;
    object().setLocalScale(escala);
}

} // namespace meadow
