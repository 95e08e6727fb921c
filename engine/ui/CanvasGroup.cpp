/*
 * Folds the enabled canvas groups from the root down to an object, each multiplying the alpha and
 * narrowing the two flags of the effect so far. The steps for one group and one object stand
 * alone, so code that walks the tree itself can carry the parents' result along.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace engine {

static const Registration<CanvasGroup> registration("CanvasGroup", [](TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    t.op("SetAlpha", &CanvasGroup::setAlpha);
});

void CanvasGroup::setAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

CanvasGroupEffect applyCanvasGroup(const CanvasGroup& g, CanvasGroupEffect e) {
    // Resets everything gathered so far, which includes earlier groups on the same object.
    if (g.ignoreParentGroups) e = {};
    e.alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
    e.interactable = e.interactable && g.interactable;
    e.blocksRaycasts = e.blocksRaycasts && g.blocksRaycasts;
    return e;
}

CanvasGroupEffect applyCanvasGroups(const SceneObject& object, CanvasGroupEffect e) {
    for (const CanvasGroup* g : object.getComponents<CanvasGroup>())
        if (g->isActiveAndEnabled()) e = applyCanvasGroup(*g, e);
    return e;
}

CanvasGroupEffect canvasGroupEffect(const SceneObject& object) {
    std::vector<const SceneObject*> chain;
    // Gathered from the object upwards and then walked in reverse, because a group's reset must
    // drop what lies above it, not what lies below.
    for (const SceneObject* o = &object; o; o = o->parent()) chain.push_back(o);
    CanvasGroupEffect e;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) e = applyCanvasGroups(**it, e);
    return e;
}

} // namespace engine
