#include "engine/media/WorldDrawContributor.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/view/Camera.h"

namespace engine {

static const DrawContributorRegistration<WorldDrawContributor> registration;

void WorldDrawContributor::contribute(World& world, DrawList& list, Vec2 screenSize) {
    const Camera* camera = Camera::mainIn(world);
    if (!camera) return;
    const CameraView view = camera->view(screenSize);
    list.setClearColor(camera->clearColor);

    std::vector<const WorldRenderer*> renderers;
    world.forEachObject(false, [&](SceneObject& o) {
        for (const WorldRenderer* r : o.getComponents<WorldRenderer>())
            if (r->isActiveAndEnabled()) renderers.push_back(r);
        return true;
    });
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const WorldRenderer* a, const WorldRenderer* b) { return a->sortingOrder < b->sortingOrder; });

    // A camera on part of the screen keeps its drawing inside that part.
    const Rect& r = view.pixelRect;
    const bool partial = r.x != 0 || r.y != 0 || r.width != screenSize.x || r.height != screenSize.y;
    for (const WorldRenderer* renderer : renderers) {
        const std::size_t first = list.commands().size();
        World::guarded(*renderer, "draw", [&] { renderer->draw(view, list); });
        if (partial)
            for (std::size_t i = first; i < list.commands().size(); ++i) list.commands()[i].clip = r;
    }
}

} // namespace engine
