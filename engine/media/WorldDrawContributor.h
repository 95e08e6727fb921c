#pragma once
// Draws the world through the main camera: sprites and lines, under the UI (draw order 0).
// Without a main camera the world draws nothing. The camera's clear colour becomes the
// frame's. Renderers draw in sortingOrder, lower first; equal orders keep tree order.
#include "engine/core/Component.h"
#include "engine/media/FrameComposer.h"
#include "engine/view/CameraView.h"

namespace engine {

// A component that draws itself in the world.
class WorldRenderer : public Component {
public:
    int sortingOrder = 0;
    virtual void draw(const CameraView& view, DrawList& list) const = 0;
};

class WorldDrawContributor : public DrawContributor {
public:
    static constexpr int DrawOrder = 0;
    int drawOrder() const override { return DrawOrder; }
    void contribute(World& world, DrawList& list, Vec2 screenSize) override;
};

} // namespace engine
