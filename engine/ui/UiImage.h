#pragma once
// The UI image (scene files call it "Image"): a sprite tinted by the colour, drawn whole or
// partly filled (progress bars, timers), optionally keeping the picture's aspect, and optionally
// letting taps through where the picture is transparent.
#include <utility>

#include "engine/core/Reflection.h"
#include "engine/media/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageFill.h"

namespace engine {

enum class ImageType { Simple, Filled };

class UiImage : public Graphic {
public:
    AssetRef<Texture> sprite;  // none: a plain coloured rectangle
    // The part of the texture that is the sprite, in pixels from the bottom-left; zero size: all of it.
    Vec4 spriteRect{0, 0, 0, 0};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Taps where the sprite's alpha is below this (0..1) pass through; 0 tests the rectangle only.
    float alphaHitTestMinimumThreshold = 0;

    // Sizes the rectangle to the sprite's size in pixels.
    void setNativeSize();
    void setFillAmount(float amount);

    void populate(DrawList& list, const UiDrawState& state) override;
    bool hitTest(Vec2 screenPoint) const override;

private:
    Vec2 spriteSize() const;
    // The sprite's part of the texture in 0..1, origin bottom-left: min and max.
    std::pair<Vec2, Vec2> spriteUv() const;
    // Where the sprite is drawn in the object's space (smaller than the rectangle with preserveAspect).
    std::optional<Rect> drawnRect() const;
};

} // namespace engine
