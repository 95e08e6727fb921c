#pragma once
// A texture drawn over the whole rectangle (a picture, a camera image, a painting).
#include "engine/core/Reflection.h"
#include "engine/media/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    AssetRef<Texture> texture;
    // The part of the texture shown: x, y, width, height in 0..1 with the origin at the bottom-left.
    Vec4 uvRect{0, 0, 1, 1};

    // Sizes the rectangle to the texture's size in pixels (times the uvRect part).
    void setNativeSize();

    void populate(DrawList& list, const UiDrawState& state) override;
};

} // namespace engine
