/*
 * Registers the four event lists under the handlers' names, so the scene key onPointerEnter fills
 * onPointerEnterEvent, the list that the handler onPointerEnter raises.
 */
#include "engine/ui/PointerEventTrigger.h"

#include "engine/core/Reflection.h"

namespace engine {

static const Registration<PointerEventTrigger> registration("PointerEventTrigger", [](TypeBuilder<PointerEventTrigger>& t) {
    t.field("onPointerEnter", &PointerEventTrigger::onPointerEnterEvent)
        .field("onPointerExit", &PointerEventTrigger::onPointerExitEvent)
        .field("onPointerDown", &PointerEventTrigger::onPointerDownEvent)
        .field("onPointerUp", &PointerEventTrigger::onPointerUpEvent);
});

} // namespace engine
