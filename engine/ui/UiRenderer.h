#pragma once
// Draws the screen canvases into the frame's draw list (draw order 100, over the world; a canvas
// with a CanvasLayer draws among the world's renderers instead): root
// canvases by sortingOrder then tree order, each tree parent first in sibling order, every
// graphic tinted by its colour and the alpha of the canvas groups above it, and clipped to the
// viewports above it.
#include "engine/media/FrameComposer.h"

namespace engine {

class UiRenderer : public DrawContributor {
public:
    static constexpr int kDrawOrder = 100;
    int drawOrder() const override { return kDrawOrder; }
    void contribute(World& world, DrawList& list, Vec2 screenSize) override;
};

// The same as the contributor, on its own (for tests and tools).
void drawUi(World& world, DrawList& list, Vec2 screenSize);

} // namespace engine
