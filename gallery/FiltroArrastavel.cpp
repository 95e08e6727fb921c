#include "gallery/FiltroArrastavel.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace meadow {

static const engine::Registration<FiltroArrastavel> registration("FiltroArrastavel", [](engine::TypeBuilder<FiltroArrastavel>&) {});

void FiltroArrastavel::onBeginDrag(engine::PointerEventData&) { object().setAsLastSibling(); }

void FiltroArrastavel::onDrag(engine::PointerEventData& event) {
    // On a screen canvas world units are screen pixels, the pointer's units.
    object().setPosition(object().position() + engine::Vec3(event.delta, 0));
}

} // namespace meadow
