/*
 * Fits a canvas's object to the screen: the rectangle gets the screen size divided by the canvas
 * scale, and the object's own scale multiplies it back, so one local unit covers scale_ pixels.
 * Enabling a root canvas lays it out at once, and enabling or disabling bumps one counter shared
 * by all canvases.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/input/Input.h"

namespace engine {

static const Registration<Canvas> registration("Canvas", [](TypeBuilder<Canvas>& t) {
    t.field("sortingOrder", &Canvas::sortingOrder);
});

namespace {

std::uint64_t g_generation = 0;

} // namespace

std::uint64_t Canvas::generation() { return g_generation; }

void Canvas::onEnable() {
    ++g_generation;
    // Lay out at once, so starts that read UI rectangles see the screen's size.
    if (isRootCanvas()) layout(Input::screenSize());
}

void Canvas::onDisable() { ++g_generation; }

bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = object().parent(); o; o = o->parent())
        for (const Canvas* c : o->getComponents<Canvas>())
            if (c->isActiveAndEnabled()) return false;
    return true;
}

void Canvas::layout(Vec2 screen) {
    SceneObject& o = object();
    const CanvasScaler* scaler = o.getComponent<CanvasScaler>();
    scale_ = scaler && scaler->isActiveAndEnabled() ? scaler->scaleFor(screen) : 1.0f;
    // Written as a negation so that NaN falls back to 1 too; the rectangle's size is divided by
    // this.
    if (!(scale_ > 0)) scale_ = 1;

    RectTransform& r = o.addRect();
    r.setAnchors({0, 0}, {0, 0});
    r.setSizeDelta(glm::max(screen, Vec2(0)) / scale_);
    const Vec3 parentScale = o.parent() ? o.parent()->lossyScale() : Vec3(1);
    const auto safe = [](float v) { return v != 0 ? v : 1.0f; };
    o.setLocalRotation(Quat(1, 0, 0, 0));
    // Cancels the parents' scale: scale_ 2 under a parent scaled by 4 gives a local scale of 0.5.
    o.setLocalScale({scale_ / safe(parentScale.x), scale_ / safe(parentScale.y), 1 / safe(parentScale.z)});
    // The pivot lands where the lower-left corner ends up at the screen origin.
    o.setPosition({r.pivot() * glm::max(screen, Vec2(0)), 0});
}

} // namespace engine
