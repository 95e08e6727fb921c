#pragma once
// Fades and locks a whole panel: its alpha multiplies everything drawn below it, and it can make
// the selectables below it non-interactable or let pointer events pass through them.
#include "engine/core/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // the groups above this one do not count

    void setAlpha(float value);
};

// The combined effect of the enabled canvas groups on an object and its parents.
struct CanvasGroupEffect {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
CanvasGroupEffect canvasGroupEffect(const SceneObject& object);
// Applies the groups of one object on top of what its parents gave.
CanvasGroupEffect applyCanvasGroups(const SceneObject& object, CanvasGroupEffect fromParents);
// Applies one enabled group on top of what came before it.
CanvasGroupEffect applyCanvasGroup(const CanvasGroup& group, CanvasGroupEffect before);

} // namespace engine
