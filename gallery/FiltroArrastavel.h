#pragma once
// A sticker of the selfie screen that follows the finger: dragged, it comes to the front of the
// other stickers and moves with the pointer; where it is let go, it stays.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace meadow {

class FiltroArrastavel : public engine::Component, public engine::BeginDragHandler, public engine::DragHandler {
public:
    void onBeginDrag(engine::PointerEventData& event) override;
    void onDrag(engine::PointerEventData& event) override;
};

} // namespace meadow
