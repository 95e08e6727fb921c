/*
 * Clicks and code both change the state through setIsOn(), which updates the check mark before
 * telling listeners; setIsOnWithoutNotify() skips the listeners.
 */
#include "engine/ui/Toggle.h"

namespace engine {

static const Registration<Toggle> registration("Toggle", [](TypeBuilder<Toggle>& t) {
    t.base<Selectable>()
        .field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged);
    t.op("SetIsOn", &Toggle::setIsOn);
});

void Toggle::awake() {
    Selectable::awake();
    showState();
}

void Toggle::showState() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn);
}

void Toggle::setIsOnWithoutNotify(bool value) {
    isOn = value;
    showState();
}

void Toggle::setIsOn(bool value) {
    // An unchanged value stops here, so a listener that sets the same value again does not start
    // another round of notifications.
    if (value == isOn) return;
    setIsOnWithoutNotify(value);
    onValueChanged.raise();
    valueChanged(isOn);
}

// isOn may have been written directly; keep the check mark in step.
void Toggle::lateUpdate() {
    Selectable::lateUpdate();
    showState();
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isInteractable()) setIsOn(!isOn);
}

} // namespace engine
