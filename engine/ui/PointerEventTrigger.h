#pragma once
// Binds the pointer's enter, exit, down and up on a UI object to operations named in scene
// files (each a list of bindings raised in order, like a button's onClick).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class PointerEventTrigger : public Component,
                            public PointerEnterHandler,
                            public PointerExitHandler,
                            public PointerDownHandler,
                            public PointerUpHandler {
public:
    Event onPointerEnterEvent;
    Event onPointerExitEvent;
    Event onPointerDownEvent;
    Event onPointerUpEvent;

    void onPointerEnter(PointerEventData&) override { onPointerEnterEvent.raise(); }
    void onPointerExit(PointerEventData&) override { onPointerExitEvent.raise(); }
    void onPointerDown(PointerEventData&) override { onPointerDownEvent.raise(); }
    void onPointerUp(PointerEventData&) override { onPointerUpEvent.raise(); }
};

} // namespace engine
