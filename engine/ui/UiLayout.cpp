#include "engine/ui/UiLayout.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

void layoutTree(SceneObject& o, float canvasScale) {
    if (!o.activeInHierarchy() || o.isDestroyed()) return;
    for (ContentSizeFitter* f : o.getComponents<ContentSizeFitter>())
        if (f->isActiveAndEnabled()) World::guarded(*f, "fit", [&] { f->fit(canvasScale); });
    for (GridLayoutGroup* g : o.getComponents<GridLayoutGroup>())
        if (g->isActiveAndEnabled()) World::guarded(*g, "arrange", [&] { g->arrange(); });
    for (std::size_t i = 0; i < o.childCount(); ++i) layoutTree(*o.child(i), canvasScale);
}

} // namespace

void layoutUi(World& world, Vec2 screenSize) {
    for (Canvas* canvas : canvasesInDrawOrder(world)) {
        canvas->layout(screenSize);
        layoutTree(canvas->object(), canvas->scaleFactor());
    }
}

} // namespace engine
