#pragma once
// Sets, once, the lower-left offset of its object's UI rectangle to (10, 10).
#include "engine/core/Component.h"

namespace meadow {

class posicionaSuperiorEsquerdo : public engine::Component {
public:
    void start() override;
};

} // namespace meadow
