#pragma once
// Turns its object to face the main camera every frame (after the tracker has posed the page),
// so a flat picture, such as the success star, is never seen edge-on however the page lies. Its
// own children may still turn within that plane.
#include "engine/core/Component.h"

namespace meadow {

class OlhaCamera : public engine::Component {
public:
    void lateUpdate() override;
};

} // namespace meadow
