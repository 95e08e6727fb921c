/*
 * Two pointer flags, down and inside, combine with isInteractable() to pick one tint for the
 * target graphic. The pointer handlers change a flag and call refreshTint() at once; lateUpdate()
 * calls it again, so a change made elsewhere, such as in a canvas group or the colours, shows
 * without any notice being sent.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void ColorBlock::describe(RecordBuilder<ColorBlock>& r) {
    r.field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("disabledColor", &ColorBlock::disabledColor);
}

static const Registration<Selectable> registration("Selectable", [](TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("transition", &Selectable::transition)
        .field("colors", &Selectable::colors)
        .field("targetGraphic", &Selectable::targetGraphic);
    t.op("SetInteractable", &Selectable::setInteractable);
});

bool Selectable::isInteractable() const { return interactable && canvasGroupEffect(object()).interactable; }

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = object().getComponent<Graphic>();
}

void Selectable::onDisable() {
    *state_ = {};
    // The tint is kept by the graphic, so it goes back to white here; otherwise the last pressed
    // or disabled colour would stay on it.
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->setTint(colors::white);
}

void Selectable::lateUpdate() { refreshTint(); }

void Selectable::refreshTint() {
    Graphic* g = targetGraphic.get();
    if (!g || transition != Transition::ColorTint) return;
    // The order of the tests is the priority: disabled wins over a press. A press whose pointer
    // has left shows normalColor, and pressedColor again if it returns before release.
    if (!isInteractable())
        g->setTint(colors.disabledColor);
    else if (isPressed())
        g->setTint(colors.pressedColor);
    else if (state_->pointerInside)
        g->setTint(colors.highlightedColor);
    else
        g->setTint(colors.normalColor);
}

void Selectable::onPointerDown(PointerEventData&) {
    state_->pointerDown = true;
    refreshTint();
}

void Selectable::onPointerUp(PointerEventData&) {
    state_->pointerDown = false;
    refreshTint();
}

void Selectable::onPointerEnter(PointerEventData&) {
    state_->pointerInside = true;
    refreshTint();
}

void Selectable::onPointerExit(PointerEventData&) {
    state_->pointerInside = false;
    refreshTint();
}

} // namespace engine
