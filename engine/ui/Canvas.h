#pragma once
// A screen canvas: the root of a UI tree drawn over the world. Its object's rectangle covers the
// screen in canvas units with its lower-left corner at the screen origin, laid out again every
// frame (a CanvasScaler on the same object sets the canvas scale). Canvases draw by sortingOrder,
// then in tree order; a canvas inside another canvas's tree is simply part of that tree.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;

    void onEnable() override;

    // Places and sizes the canvas object for a screen of this size.
    void layout(Vec2 screenSize);
    // Screen pixels per canvas unit, as of the last layout.
    float scaleFactor() const { return scale_; }
    // Whether this canvas heads its own tree (no enabled canvas above it).
    bool isRootCanvas() const;

private:
    float scale_ = 1;
};

} // namespace engine
