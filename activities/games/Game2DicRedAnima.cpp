/*
 * Returns the decoration to the top when it enters the bottom catcher, looking the top marker up
 * by name on each such entry.
 */
#include "activities/games/Game2DicRedAnima.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"

namespace meadow {

static const engine::Registration<Game2DicRedAnima> registration("Game2DicRedAnima", nullptr);

void Game2DicRedAnima::onTriggerEnter2D(engine::BoxCollider2D& other) {
    if (other.object().name() != "colisorBaixo") return;
    engine::SceneObject* cima = engine::find("colisorCima");
    if (!cima) {
        engine::Log::error("Game2DicRedAnima: a cena não tem colisorCima");
        return;
    }
    // Heights are compared in local space, so both objects need parents with matching vertical
    // frames.
    engine::Vec3 p = object().localPosition();
    p.y = cima->localPosition().y;
    object().setLocalPosition(p);
}

} // namespace meadow
