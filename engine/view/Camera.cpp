/*
 * Finds a world's main camera and turns a camera's fields and its object's placement into a
 * CameraView, which does the projection maths. Each view is built afresh, so it does not follow
 * later changes to the camera. The overloads without a size ask Input for it.
 */
#include "engine/view/Camera.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

static const Registration<Camera> registration("Camera", [](TypeBuilder<Camera>& t) {
    t.field("orthographic", &Camera::orthographic)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("clearColor", &Camera::clearColor)
        .field("depth", &Camera::depth)
        .field("viewport", &Camera::viewport);
});

Camera* Camera::main() { return World::exists() ? mainIn(World::current()) : nullptr; }

Camera* Camera::mainIn(const World& world) {
    Camera* found = nullptr;
    world.forEachObject(false, [&](SceneObject& o) {
        if (o.compareTag(MainCameraTag))
            for (Camera* c : o.getComponents<Camera>())
                if (c->isActiveAndEnabled()) {
                    found = c;
                    break;
                }
        // True keeps the walk going, so it ends at the first object that yields a camera; a tagged
        // object whose cameras are all inactive or disabled is passed over.
        return found == nullptr;
    });
    return found;
}

Rect Camera::pixelRect() const { return pixelRect(Input::screenSize()); }

Rect Camera::pixelRect(Vec2 screenSize) const {
    if (pixelViewport_) return *pixelViewport_;
    // z and w are width and height: {0.5, 0, 0.5, 1} on an 800 x 600 screen gives x 400, y 0,
    // width 400, height 600.
    return {viewport.x * screenSize.x, viewport.y * screenSize.y, viewport.z * screenSize.x, viewport.w * screenSize.y};
}

CameraView Camera::view() const { return view(Input::screenSize()); }

CameraView Camera::view(Vec2 screenSize) const {
    const SceneObject& o = object();
    CameraView v = CameraView::at(o.position(), o.rotation());
    v.pixelRect = pixelRect(screenSize);
    v.orthographic = orthographic;
    v.fieldOfView = fieldOfView;
    v.orthographicSize = orthographicSize;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    return v;
}

} // namespace engine
