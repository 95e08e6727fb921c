/*
 * Answers point and rectangle questions about the UI as it stands: picking goes through the
 * draw-order list backwards and stops at the first hit, while the rectangle queries read a single
 * object's transform.
 */
#include "engine/ui/UiQueries.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiTree.h"

namespace engine {

SceneObject* uiObjectAt(const World& world, Vec2 p) {
    const auto entries = collectGraphics(world);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->blocksRaycasts || !it->graphic->raycastTarget) continue;
        if (it->state.clip && !it->state.clip->contains(p)) continue;
        // Preset to false: a result reaches it only if hitTest returns normally.
        bool hit = false;
        World::guarded(*it->graphic, "hitTest", [&] { hit = it->graphic->hitTest(p); });
        if (hit) return &it->graphic->object();
    }
    return nullptr;
}

bool isPointerOverUi(const World& world) { return uiObjectAt(world, Input::pointerPosition()) != nullptr; }

Rect screenRectOf(const SceneObject& object) {
    if (const RectTransform* r = object.rect()) return r->worldRect();
    const Vec3 p = object.position();
    return {p.x, p.y, 0, 0};
}

Vec2 screenCenterOf(const SceneObject& object) { return screenRectOf(object).center(); }

} // namespace engine
