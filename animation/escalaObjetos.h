#pragma once
// Scales its object, once, by the screen's size over a reference screen size: x by the widths,
// y by the heights.
#include "engine/core/Component.h"

namespace meadow {

class escalaObjetos : public engine::Component {
public:
    float tamanhoH = 1242;  // reference screen height, pixels
    float tamanhoW = 2208;  // reference screen width, pixels

    // Run-time.
    float novaEscala = 1;

    void start() override;

    void SetCurrentResolution();
};

} // namespace meadow
