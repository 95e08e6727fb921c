#pragma once
// The open scenes' canvases the way they are drawn: root canvases by sortingOrder, then in
// tree order; each tree parent first, children in sibling order. Drawing goes through the list
// forwards and hit testing backwards, so the last thing drawn is the first thing hit. All of it
// comes from the world's UI snapshot, recorded again only when the tree's shape changes.
#include <vector>

#include "engine/ui/UiSnapshot.h"

namespace engine {

class Canvas;
class World;

// The world's snapshot, refreshed: the one its UI system keeps, or `spare` in a world without
// a UI system (then recorded afresh).
const UiSnapshot& uiSnapshotOf(const World& world, UiSnapshot& spare);

// The active root canvases in draw order.
std::vector<Canvas*> canvasesInDrawOrder(const World& world);
// The active, enabled graphics of those canvases in draw order.
std::vector<UiGraphicEntry> collectGraphics(const World& world);

} // namespace engine
