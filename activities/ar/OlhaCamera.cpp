#include "activities/ar/OlhaCamera.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/view/Camera.h"

namespace meadow {

static const engine::Registration<OlhaCamera> registration("OlhaCamera", [](engine::TypeBuilder<OlhaCamera>&) {});

void OlhaCamera::lateUpdate() {
    // The camera's own orientation: the picture's face is square to the view, its up the screen's up.
    if (const engine::Camera* camera = engine::Camera::main()) object().setRotation(camera->object().rotation());
}

} // namespace meadow
