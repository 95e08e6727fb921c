#include "engine/ui/Graphic.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

// Graphic is abstract: its fields are described for the concrete graphics, but scene files
// cannot add a bare "Graphic".
static const bool graphicFields = [] {
    TypeInfo& info = TypeRegistry::instance().of<Graphic>();
    info.name = "Graphic";
    TypeBuilder<Graphic> t(info);
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    return true;
}();

void Graphic::awake() { object().addRect(); }

Color Graphic::drawColor(const UiDrawState& state) const {
    Color c = color * tint_;
    c.a *= state.alpha;
    return c;
}

std::optional<Rect> Graphic::localRect() const {
    const RectTransform* r = object().rect();
    if (!r) return std::nullopt;
    return r->localRect();
}

bool Graphic::hitTest(Vec2 screenPoint) const {
    const auto r = localRect();
    if (!r) return false;
    const auto local = screenToLocal(object(), screenPoint);
    return local && r->contains(*local);
}

} // namespace engine
