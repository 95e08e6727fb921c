#pragma once
// Draws the AR camera's picture behind the world (draw order -100) while an AR camera
// controller is active: scaled to cover the screen, cropped where the aspects differ.
#include "engine/media/FrameComposer.h"

namespace engine {

class CameraBackdrop : public DrawContributor {
public:
    static constexpr int DrawOrder = -100;
    int drawOrder() const override { return DrawOrder; }
    void contribute(World& world, DrawList& list, Vec2 screenSize) override;
};

} // namespace engine
