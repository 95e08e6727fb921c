/*
 * Asks the object's LegacyAnimation for two clips in a row when it starts; without that component
 * it logs an error naming the object's path and plays nothing.
 */
#include "activities/ar/Teste0102.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/LegacyAnimation.h"

namespace meadow {

static const engine::Registration<Teste0102> registration("Teste0102", [](engine::TypeBuilder<Teste0102>&) {});

void Teste0102::start() {
    auto* animacao = object().getComponent<engine::LegacyAnimation>();
    if (!animacao) {
        engine::Log::error(engine::concat("Teste0102 em \"", object().path(), "\": sem LegacyAnimation"));
        return;
    }
    animacao->play("fly");
    animacao->play("walk");
}

} // namespace meadow
