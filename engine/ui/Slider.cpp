/*
 * The value, the fill and handle anchors and the pointer position are kept in step through a 0..1
 * fraction of the range. A press or drag becomes such a fraction in setFromPointer(), then goes
 * through setNormalizedValue() and setValue(), which clamps, redraws and notifies. shownValue_
 * remembers what was last drawn, so lateUpdate() can notice a value written directly and show it
 * without notifying.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiImage.h"

namespace engine {

static const Registration<Slider> registration("Slider", [](TypeBuilder<Slider>& t) {
    t.base<Selectable>()
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("direction", &Slider::direction)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value)
        .field("onValueChanged", &Slider::onValueChanged);
    t.op("SetValue", &Slider::setValue);
});

namespace {

int axisOf(SliderDirection d) { return d == SliderDirection::BottomToTop || d == SliderDirection::TopToBottom ? 1 : 0; }
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

} // namespace

float Slider::clampValue(float v) const {
    // The limits may be given in either order, but std::clamp needs the lower one first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and both infinities become the lower limit; NaN would otherwise pass through the clamp.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // This also works for a descending range: from 10 to 0, a value of 2.5 gives -7.5 / -10 =
    // 0.75.
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::setValueWithoutNotify(float v) {
    value = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float before = value;
    setValueWithoutNotify(v);
    // The comparison comes after clamping, so setValue(5) on a slider already at its maximum of 1
    // tells nobody.
    if (value == before) return;
    onValueChanged.raise();
    valueChanged(value);
}

void Slider::awake() {
    Selectable::awake();
    value = clampValue(value);
    updateVisuals();
}

void Slider::lateUpdate() {
    Selectable::lateUpdate();
    if (value != shownValue_) setValueWithoutNotify(value);
}

void Slider::updateVisuals() {
    shownValue_ = value;
    const int axis = axisOf(direction);
    const float t = normalizedValue();
    if (SceneObject* fill = fillRect.get()) {
        Vec2 lo(0, 0), hi(1, 1);
        auto* image = fill->getComponent<UiImage>();
        if (image && image->type == ImageType::Filled) {
            // A filled image shows the value by its fill amount.
            image->fillAmount = t;
        } else if (reversed(direction)) {
            // Filling from the far end: t = 0.25 spans 0.75 to 1.
            lo[axis] = 1 - t;
        } else {
            hi[axis] = t;
        }
        fill->addRect().setAnchors(lo, hi);
    }
    if (SceneObject* handle = handleRect.get()) {
        Vec2 lo(0, 0), hi(1, 1);
        // Both anchors meet at one point along the axis and span the whole parent across it.
        lo[axis] = hi[axis] = reversed(direction) ? 1 - t : t;
        handle->addRect().setAnchors(lo, hi);
    }
}

void Slider::setFromPointer(Vec2 screenPoint) {
    // The handle (or fill) moves inside its parent: that rectangle maps to 0..1.
    const SceneObject* area = &object();
    if (SceneObject* h = handleRect.get(); h && h->parent())
        area = h->parent();
    else if (SceneObject* f = fillRect.get(); f && f->parent())
        area = f->parent();
    if (!area->rect()) return;
    const auto local = screenToLocal(*area, screenPoint);
    if (!local) return;
    const Rect r = area->rect()->localRect();
    const int axis = axisOf(direction);
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // For an area 200 wide starting at -100, a local x of 50 gives 150 / 200 = 0.75.
    float t = ((*local)[axis] - r.min()[axis]) / size;
    t = std::clamp(t, 0.0f, 1.0f);
    // The same flip as in updateVisuals(), so the handle lands under the pointer.
    setNormalizedValue(reversed(direction) ? 1 - t : t);
}

void Slider::onPointerDown(PointerEventData& event) {
    Selectable::onPointerDown(event);
    if (isInteractable()) setFromPointer(event.position);
}

// Without the threshold, the value follows the pointer from the first small movement.
void Slider::onInitializePotentialDrag(PointerEventData& event) { event.useDragThreshold = false; }

void Slider::onDrag(PointerEventData& event) {
    if (isInteractable()) setFromPointer(event.position);
}

} // namespace engine
