#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace {

struct Walk {
    std::vector<UiGraphicEntry>& out;
    std::vector<const SceneObject*> viewports;  // of the scroll views above the current object
    float canvasScale = 1;

    bool clips(const SceneObject& o) const {
        if (!o.rect()) return false;
        for (const RectMask2D* m : o.getComponents<RectMask2D>())
            if (m->isActiveAndEnabled()) return true;
        return std::find(viewports.begin(), viewports.end(), &o) != viewports.end();
    }

    void visit(SceneObject& o, std::optional<Rect> clip, CanvasGroupEffect groups) {
        if (!o.activeInHierarchy() || o.isDestroyed()) return;
        groups = applyCanvasGroups(o, groups);
        if (clips(o)) clip = intersect(clip, o.rect()->worldRect());
        const std::size_t viewportsBefore = viewports.size();
        for (const ScrollRect* s : o.getComponents<ScrollRect>())
            if (s->isActiveAndEnabled()) viewports.push_back(&s->viewportObject());
        for (Graphic* g : o.getComponents<Graphic>())
            if (g->isActiveAndEnabled()) out.push_back({g, {clip, groups.alpha, canvasScale}, groups.blocksRaycasts});
        for (std::size_t i = 0; i < o.childCount(); ++i) visit(*o.child(i), clip, groups);
        viewports.resize(viewportsBefore);
    }
};

} // namespace

std::vector<Canvas*> canvasesInDrawOrder(const World& world) {
    std::vector<Canvas*> canvases;
    world.forEachObject(false, [&](SceneObject& o) {
        for (Canvas* c : o.getComponents<Canvas>())
            if (c->isActiveAndEnabled() && c->isRootCanvas()) {
                canvases.push_back(c);
                break;
            }
        return true;
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

std::vector<UiGraphicEntry> collectGraphics(const World& world) {
    std::vector<UiGraphicEntry> out;
    for (Canvas* canvas : canvasesInDrawOrder(world)) {
        Walk walk{out, {}, canvas->scaleFactor()};
        walk.visit(canvas->object(), std::nullopt, {});
    }
    return out;
}

} // namespace engine
