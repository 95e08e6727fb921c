#pragma once
// Walks the open scenes' canvases the way they are drawn: root canvases by sortingOrder, then in
// tree order; each tree parent first, children in sibling order. Drawing goes through the list
// forwards and hit testing backwards, so the last thing drawn is the first thing hit.
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class World;

struct UiGraphicEntry {
    Graphic* graphic = nullptr;
    UiDrawState state;           // clip, group alpha, canvas scale
    bool blocksRaycasts = true;  // no canvas group above lets events pass
};

// The active root canvases in draw order.
std::vector<Canvas*> canvasesInDrawOrder(const World& world);
// The active, enabled graphics of those canvases in draw order.
std::vector<UiGraphicEntry> collectGraphics(const World& world);

} // namespace engine
