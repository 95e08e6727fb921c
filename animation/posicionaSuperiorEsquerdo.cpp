/*
 * Moves one corner of the object's rectangle at start; an object without a rectangle gets a
 * warning in the log instead.
 */
#include "animation/posicionaSuperiorEsquerdo.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace meadow {

static const engine::Registration<posicionaSuperiorEsquerdo> registration(
    "posicionaSuperiorEsquerdo", [](engine::TypeBuilder<posicionaSuperiorEsquerdo>&) {});

void posicionaSuperiorEsquerdo::start() {
    // The rectangle is optional, so the pointer is tested before use.
    if (auto* r = object().rect())
        r->setOffsetMin({10, 10});
    else
        engine::Log::warning(engine::concat("posicionaSuperiorEsquerdo em \"", object().path(), "\": sem RectTransform"));
}

} // namespace meadow
