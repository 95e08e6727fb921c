/*
 * Brings the world's UI snapshot up to date, then runs its layout walk.
 */
#include "engine/ui/UiLayout.h"

#include "engine/ui/UiTree.h"

namespace engine {

void layoutUi(World& world, Vec2 screenSize) {
    UiSnapshot spare;
    uiSnapshotOf(world, spare).layout(world, screenSize);
}

} // namespace engine
