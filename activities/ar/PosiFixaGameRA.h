#pragma once
// Pins its object to its parent's origin every frame.
#include "engine/core/Component.h"

namespace meadow {

class PosiFixaGameRA : public engine::Component {
public:
    void update() override;
};

} // namespace meadow
