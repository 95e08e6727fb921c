#include "engine/ui/UiRenderer.h"

#include "engine/core/World.h"
#include "engine/ui/UiTree.h"

namespace engine {

static const DrawContributorRegistration<UiRenderer> registration;

void UiRenderer::contribute(World& world, DrawList& list, Vec2 screenSize) { drawUi(world, list, screenSize); }

void drawUi(World& world, DrawList& list, Vec2 screenSize) {
    // Laying out moves and sizes things but leaves the tree's shape alone, so one refresh
    // serves both walks.
    UiSnapshot spare;
    const UiSnapshot& snapshot = uiSnapshotOf(world, spare);
    snapshot.layout(world, screenSize);
    for (const UiGraphicEntry& e : snapshot.graphics(world)) {
        // Fully transparent or fully clipped: nothing to draw.
        if (e.graphic->drawColor(e.state).a <= 0) continue;
        if (e.state.clip && (e.state.clip->width <= 0 || e.state.clip->height <= 0)) continue;
        World::guarded(*e.graphic, "populate", [&] { e.graphic->populate(list, e.state); });
    }
}

} // namespace engine
