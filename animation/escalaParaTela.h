#pragma once
// Scales, once, a layout made in pixels of the 2208 × 1242 reference screen to the screen's width:
// every anchored position and size below the object is multiplied by W / 2208.
//
// Only for a canvas drawn at one canvas unit per screen pixel (no canvas scaler, or a constant
// pixel size of 1). A canvas scaler that scales with the screen size already does this, and the
// two together scale twice.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/media/Texture.h"

namespace meadow {

class escalaParaTela : public engine::Component {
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
