/*
 * Reads a clip rectangle from a referenced UI object and picks the component that applies by
 * walking up from the drawn object.
 */
#include "engine/media/WorldClip.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Reflection.h"

namespace engine {

static const Registration<WorldClip> registration("WorldClip", [](TypeBuilder<WorldClip>& t) { t.field("rect", &WorldClip::rect); });

std::optional<Rect> WorldClip::clipRect() const {
    const SceneObject* target = rect.get();
    const RectTransform* r = target ? target->rect() : nullptr;
    if (!r) return std::nullopt;
    return r->worldRect();
}

std::optional<Rect> WorldClip::clipFor(const SceneObject& object) {
    // The nearest enabled one ends the search even if it has no rectangle, so it lifts a clip set
    // further up.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const auto* clip = o->getComponent<WorldClip>(); clip && clip->enabled()) return clip->clipRect();
    return std::nullopt;
}

} // namespace engine
