/*
 * Picks the snapshot that serves a world, refreshes it and runs the list walks on it.
 */
#include "engine/ui/UiTree.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// The result may be `spare` itself, so the caller must keep that alive as long as the reference.
const UiSnapshot& uiSnapshotOf(const World& world, UiSnapshot& spare) {
    UiSystem* ui = world.system<UiSystem>();
    UiSnapshot& snapshot = ui ? ui->snapshot() : spare;
    snapshot.refresh(world);
    return snapshot;
}

std::vector<Canvas*> canvasesInDrawOrder(const World& world) {
    UiSnapshot spare;
    return uiSnapshotOf(world, spare).canvasesInDrawOrder(world);
}

std::vector<UiGraphicEntry> collectGraphics(const World& world) {
    UiSnapshot spare;
    return uiSnapshotOf(world, spare).graphics(world);
}

} // namespace engine
