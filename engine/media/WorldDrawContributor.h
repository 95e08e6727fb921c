#pragma once
// Draws the world through the main camera: sprites, lines and meshes, under the UI (draw order 0).
// Without a main camera the world draws nothing. The camera's clear colour becomes the
// frame's. Renderers draw in sortingOrder, lower first; equal orders keep tree order, except
// that renderers with a depth (meshes) trade places among themselves to go far to near.
#include <optional>

#include "engine/core/Component.h"
#include "engine/media/FrameComposer.h"
#include "engine/view/CameraView.h"

namespace engine {

// A component that draws itself in the world.
class WorldRenderer : public Component {
public:
    int sortingOrder = 0;
    // Distance in front of the camera to sort by among renderers of the same sortingOrder;
    // none keeps the renderer at its place in tree order.
    virtual std::optional<float> sortDepth(const CameraView&) const { return std::nullopt; }
    virtual void draw(const CameraView& view, DrawList& list) const = 0;
};

class WorldDrawContributor : public DrawContributor {
public:
    static constexpr int DrawOrder = 0;
    int drawOrder() const override { return DrawOrder; }
    void contribute(World& world, DrawList& list, Vec2 screenSize) override;
};

} // namespace engine
