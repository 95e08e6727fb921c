/*
 * Passes each enable and disable of its own object on to the scene's JogosRA as AtivaObj(true) or
 * AtivaObj(false). Both callbacks go through mostra, which looks the activity up on every call, so
 * no pointer is kept that could outlive it.
 */
#include "activities/ar/JogosRA_VerificaObj.h"

#include "activities/ar/JogosRA.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace meadow {

static const engine::Registration<JogosRA_VerificaObj> registration("JogosRA_VerificaObj",
                                                                   [](engine::TypeBuilder<JogosRA_VerificaObj>&) {});

namespace {

void mostra(const engine::SceneObject& eu, bool ativa) {
    // A scene that closes hides everything anyway.
    if (!engine::World::exists() || eu.isDestroyPending() || eu.isDestroyed()) return;
    auto* jogo = engine::findObjectOfType<JogosRA>(true);
    // A missing activity is logged only when showing; on a hide there is nothing left to do.
    if (jogo && !jogo->isDestroyPending())
        jogo->AtivaObj(ativa);
    else if (ativa)
        engine::Log::warning("JogosRA_VerificaObj: a cena não tem JogosRA");
}

} // namespace

void JogosRA_VerificaObj::onEnable() {
    engine::Log::info("Ativado");
    mostra(object(), true);
}

void JogosRA_VerificaObj::onDisable() {
    engine::Log::info("Desativado");
    mostra(object(), false);
}

} // namespace meadow
