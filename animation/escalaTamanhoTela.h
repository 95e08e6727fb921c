#pragma once
// Turns, once, a layout given in fractions of the screen width into pixels: every anchored
// position and size below the object is multiplied by the screen width W.
//
// Only for a canvas drawn at one canvas unit per screen pixel (no canvas scaler, or a constant
// pixel size of 1); under a canvas scaler that scales with the screen size it scales twice.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/media/Texture.h"

namespace meadow {

class escalaTamanhoTela : public engine::Component {
public:
    bool bInitialised = false;                      // not read
    engine::AssetRef<engine::Texture> renderTexture;  // not used

    // Run-time.
    float xScale = 1;
    float yScale = 1;

    void start() override;

    void escalaTela();
};

} // namespace meadow
