#pragma once
// The base of everything a canvas draws: a colour (with alpha) and whether it catches pointer
// events. The UI renderer asks each graphic for its triangles; the dispatcher asks it whether a
// screen point hits it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/media/DrawList.h"

namespace engine {

// What the renderer hands a graphic: the clip of enclosing viewports, the product of the
// enclosing canvas groups' alpha, and the canvas scale (screen pixels per canvas unit).
struct UiDrawState {
    std::optional<Rect> clip;
    float alpha = 1;
    float canvasScale = 1;
};

class Graphic : public Component {
public:
    Color color = colors::white;
    bool raycastTarget = true;

    // Graphics live in UI rectangles; one is added if the object has none.
    void awake() override;

    // A multiplier of `color` owned by selectables (pressed, disabled …); not scene data.
    void setTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    Color drawColor(const UiDrawState& state) const;

    virtual void populate(DrawList& list, const UiDrawState& state) = 0;
    // Whether a screen point lands on this graphic (its rectangle, by default).
    virtual bool hitTest(Vec2 screenPoint) const;

protected:
    // The rectangle in the object's own space; empty when the object has no UI rectangle.
    std::optional<Rect> localRect() const;

private:
    Color tint_ = colors::white;
};

} // namespace engine
