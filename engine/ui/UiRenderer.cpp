#include "engine/ui/UiRenderer.h"

#include "engine/core/World.h"
#include "engine/ui/GraphicEffects.h"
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
    // Canvases placed among the world's renderers have drawn already.
    for (const UiGraphicEntry& e : snapshot.graphicsOverWorld(world)) drawGraphic(e, list);
}

} // namespace engine
