#pragma once
// A button: raises onClick when tapped (pressed and released on it) while interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
public:
    Event onClick;

    // What a tap does; also callable from code and scene events.
    void press();

    void onPointerClick(PointerEventData& event) override;
};

} // namespace engine
