#pragma once
// A screen canvas: the root of a UI tree drawn over the world. Its object's rectangle covers the
// screen in canvas units with its lower-left corner at the screen origin, laid out again every
// frame (a CanvasScaler on the same object sets the canvas scale). Canvases draw by sortingOrder,
// then in tree order; a canvas inside another canvas's tree is simply part of that tree.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Final: enabling and disabling must reach generation(), which the UI's snapshot relies on.
class Canvas final : public Component {
public:
    int sortingOrder = 0;

    void onEnable() override;
    void onDisable() override;

    // Places and sizes the canvas object for a screen of this size.
    void layout(Vec2 screenSize);
    // Screen pixels per canvas unit, as of the last layout.
    float scaleFactor() const { return scale_; }
    // Whether this canvas heads its own tree (no enabled canvas above it).
    bool isRootCanvas() const;

    // Changes whenever a canvas is enabled or disabled, in any world: a canvas cannot tell
    // which world it is in, and a needless new snapshot costs less than a missed one.
    static std::uint64_t generation();

private:
    float scale_ = 1;
};

} // namespace engine
