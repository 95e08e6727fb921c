#pragma once
// Draws the AR camera's picture behind the world (draw order -100) while an AR camera
// controller is active: the whole picture, as large as the screen holds it, with bars where the
// aspects differ (the clear colour), so no part of a page in the picture is ever off screen.
#include "engine/media/FrameComposer.h"

namespace engine {

class CameraBackdrop : public DrawContributor {
public:
    static constexpr int DrawOrder = -100;
    int drawOrder() const override { return DrawOrder; }
    void contribute(World& world, DrawList& list, Vec2 screenSize) override;
};

} // namespace engine
