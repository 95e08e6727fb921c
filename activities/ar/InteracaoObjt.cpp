/*
 * Passes a press on the object's collider to GameRAClick as an answer, but only while taps are
 * free.
 */
#include "activities/ar/InteracaoObjt.h"

#include "activities/ar/GameRAClick.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace meadow {

static const engine::Registration<InteracaoObjt> registration("InteracaoObjt", [](engine::TypeBuilder<InteracaoObjt>&) {});

void InteracaoObjt::onPointerDownCollider() {
    if (!GameRAClick::LiberaClique) return;
    auto* jogo = engine::findObjectOfType<GameRAClick>();
    if (!jogo) {
        engine::Log::error(engine::concat("InteracaoObjt em \"", object().path(), "\": a cena não tem GameRAClick"));
        return;
    }
    // Closed before the verdict begins, so a press on a second object right after this one is
    // dropped. The sequences of GameRAClick open it again.
    GameRAClick::LiberaClique = false;
    jogo->VerificaAcerto(&object());
}

} // namespace meadow
