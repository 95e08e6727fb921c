#pragma once
// Pinch zoom of the main camera: with exactly two touches down, the change of their distance
// times the speed is added to the orthographic size (at least 0.1) or to the field of view
// (0.1 to 179.9 degrees). Spreading the fingers zooms in. Never on an AR camera, whose field of
// view must match the camera picture for content to stand on the page.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/view/Camera.h"

namespace meadow {

class TesteZoom : public engine::Component {
public:
    float perspectiveZoomSpeed = 0.5f;
    float orthoZoomSpeed = 0.5f;

    void start() override;
    void update() override;

private:
    engine::Ref<engine::Camera> camera_;
};

} // namespace meadow
