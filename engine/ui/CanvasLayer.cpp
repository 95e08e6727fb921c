/*
 * Draws a root canvas's graphics as one of the world's renderers, taking them from the UI snapshot
 * and passing each to drawGraphic. A disabled or nested canvas draws nothing here.
 */
#include "engine/ui/CanvasLayer.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicEffects.h"
#include "engine/ui/UiTree.h"

namespace engine {

static const Registration<CanvasLayer> registration("CanvasLayer", [](TypeBuilder<CanvasLayer>& t) {
    t.field("sortingOrder", &CanvasLayer::sortingOrder);
});

bool CanvasLayer::layers(const Canvas& canvas) {
    const auto* layer = canvas.object().getComponent<CanvasLayer>();
    // A disabled layer does not count, so switching it off hands the canvas back to the UI over
    // the world.
    return layer && layer->isActiveAndEnabled();
}

void CanvasLayer::draw(const CameraView&, DrawList& list) const {
    const auto* canvas = object().getComponent<Canvas>();
    World* w = world();
    if (!canvas || !w || !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) return;
    UiSnapshot spare;
    for (const UiGraphicEntry& e : uiSnapshotOf(*w, spare).graphicsOf(*w, *canvas)) drawGraphic(e, list);
}

} // namespace engine
