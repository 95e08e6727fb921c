/*
 * Fills a path's list of waypoints by walking the object tree below it, and warns at start when
 * that list is empty.
 */
#include "activities/ar/EditorPoints.h"

#include "engine/core/Log.h"

namespace meadow {

static const engine::Registration<EditorPoints> registration("EditorPoints", [](engine::TypeBuilder<EditorPoints>& t) {
    t.field("rayColor", &EditorPoints::rayColor).field("Objetos", &EditorPoints::Objetos);
});

void EditorPoints::start() {
    if (Objetos.empty()) engine::Log::warning(engine::concat("EditorPoints em \"", object().path(), "\": o caminho não tem pontos"));
}

namespace {

// A child goes in before its own children: for A, holding A1 and A2, followed by B, the order is
// A, A1, A2, B.
void juntaDescendentes(engine::SceneObject& o, std::vector<engine::ObjectRef>& saida) {
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        engine::SceneObject* filho = o.child(i);
        saida.emplace_back(*filho);
        juntaDescendentes(*filho, saida);
    }
}

} // namespace

void EditorPoints::coletaPontos() {
    theArray.clear();
    juntaDescendentes(object(), theArray);
    Objetos = theArray;
}

} // namespace meadow
