#pragma once
// Puts a root canvas among the world's renderers: on the canvas's object it draws that canvas's
// tree at its own sortingOrder in the world's order (draw order 0) instead of over the world,
// so a scene can lay world strokes over one picture and under its toolbars. The canvas is laid
// out as every canvas is, for the whole screen; hit testing is unchanged (Canvas::sortingOrder).
#include "engine/media/WorldDrawContributor.h"

namespace engine {

class Canvas;

class CanvasLayer : public WorldRenderer {
public:
    // sortingOrder: see WorldRenderer.
    void draw(const CameraView& view, DrawList& list) const override;

    // Whether a CanvasLayer draws this canvas (so the UI over the world leaves it out).
    static bool layers(const Canvas& canvas);
};

} // namespace engine
