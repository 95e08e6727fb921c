/*
 * Fills the draw list with what the main camera sees of the world's active renderers. They are
 * gathered, sorted by sortingOrder, rearranged by depth within equal orders, and then drawn in
 * that sequence. Clipping comes after each draw: the commands a renderer has just added are
 * narrowed to its WorldClip and to the camera's part of the screen, so this does not depend on the
 * renderer.
 */
#include "engine/media/WorldDrawContributor.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/media/WorldClip.h"
#include "engine/view/Camera.h"

namespace engine {

static const DrawContributorRegistration<WorldDrawContributor> registration;

namespace {

// Within each run of one sortingOrder, the places held by renderers with a depth are refilled
// with those renderers far to near; the others keep their places.
void sortByDepth(std::vector<const WorldRenderer*>& renderers, const CameraView& view) {
    std::vector<std::size_t> places;
    std::vector<std::pair<float, const WorldRenderer*>> deep;
    for (std::size_t begin = 0; begin < renderers.size();) {
        std::size_t end = begin;
        while (end < renderers.size() && renderers[end]->sortingOrder == renderers[begin]->sortingOrder) ++end;
        places.clear();
        deep.clear();
        for (std::size_t i = begin; i < end; ++i) {
            std::optional<float> depth;
            // If the guarded call sets nothing, depth stays empty and the renderer keeps its
            // place.
            World::guarded(*renderers[i], "sortDepth", [&] { depth = renderers[i]->sortDepth(view); });
            if (!depth) continue;
            places.push_back(i);
            deep.emplace_back(*depth, renderers[i]);
        }
        // Equal depths keep their earlier order. A NaN depth would break the ordering that the
        // sort relies on.
        std::stable_sort(deep.begin(), deep.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        // With A at depth 5, B without depth and C at depth 9, places is {0, 2} and deep becomes
        // C, A, so the run ends up as C, B, A.
        for (std::size_t k = 0; k < places.size(); ++k) renderers[places[k]] = deep[k].second;
        begin = end;
    }
}

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// give x 20 and width 0. That is still a clip, unlike nullopt, which means none.
Rect overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

} // namespace

void WorldDrawContributor::contribute(World& world, DrawList& list, Vec2 screenSize) {
    const Camera* camera = Camera::mainIn(world);
    // Without a main camera the list is left untouched, clear color included.
    if (!camera) return;
    const CameraView view = camera->view(screenSize);
    list.setClearColor(camera->clearColor);

    std::vector<const WorldRenderer*> renderers;
    world.forEachObject(false, [&](SceneObject& o) {
        for (const WorldRenderer* r : o.getComponents<WorldRenderer>())
            if (r->isActiveAndEnabled()) renderers.push_back(r);
        return true;
    });
    // Puts equal orders side by side, as sortByDepth() needs to find its runs, and keeps the order
    // of the object walk among them.
    std::stable_sort(renderers.begin(), renderers.end(),
                     [](const WorldRenderer* a, const WorldRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    sortByDepth(renderers, view);

    // A camera on part of the screen keeps its drawing inside that part.
    const Rect& r = view.pixelRect;
    const bool partial = r.x != 0 || r.y != 0 || r.width != screenSize.x || r.height != screenSize.y;
    for (const WorldRenderer* renderer : renderers) {
        // Marks where this renderer's commands begin; it relies on draw() adding at the end of the
        // list.
        const std::size_t first = list.commands().size();
        World::guarded(*renderer, "draw", [&] { renderer->draw(view, list); });
        std::optional<Rect> clip = WorldClip::clipFor(renderer->object());
        if (partial) clip = clip ? overlap(*clip, r) : r;
        if (!clip) continue;
        for (std::size_t i = first; i < list.commands().size(); ++i) {
            std::optional<Rect>& c = list.commands()[i].clip;
            // A clip the renderer set itself is narrowed, not replaced.
            c = c ? overlap(*c, *clip) : *clip;
        }
    }
}

} // namespace engine
