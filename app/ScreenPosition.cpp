/*
 * Finds an object's screen point: a UI object needs no camera, while a world object gives nullopt
 * without a main camera or when not in front of it.
 */
#include "app/ScreenPosition.h"

#include "engine/view/Camera.h"
#include "engine/ui/UiQueries.h"

namespace app {

std::optional<engine::Vec2> screenPositionOf(const engine::SceneObject& object) {
    if (object.rect()) return engine::screenCenterOf(object);
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return std::nullopt;
    const engine::Vec3 p = camera->worldToScreenPoint(object.position());
    if (p.z <= 0) return std::nullopt;  // behind the camera
    return engine::Vec2(p.x, p.y);
}

} // namespace app
