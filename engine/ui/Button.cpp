/*
 * Taps and direct calls both go through press(), so onClick is raised only while the button is
 * active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

static const Registration<Button> registration("Button", [](TypeBuilder<Button>& t) {
    t.base<Selectable>().field("onClick", &Button::onClick);
    t.op("Press", &Button::press);
});

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.raise();
}

void Button::onPointerClick(PointerEventData&) { press(); }

} // namespace engine
