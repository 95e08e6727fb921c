/*
 * Turns the change in finger distance since the last touch report into a zoom step. start chooses
 * the camera once and leaves camera_ empty when there is none to zoom, which update takes as
 * nothing to do; a main camera that changes later is not picked up.
 */
#include "activities/ar/TesteZoom.h"

#include <algorithm>

#include "engine/ar/ArCameraController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace meadow {

static const engine::Registration<TesteZoom> registration("TesteZoom", [](engine::TypeBuilder<TesteZoom>& t) {
    t.field("perspectiveZoomSpeed", &TesteZoom::perspectiveZoomSpeed).field("orthoZoomSpeed", &TesteZoom::orthoZoomSpeed);
});

void TesteZoom::start() {
    engine::Camera* camera = engine::Camera::mainIn(engine::World::current());
    if (camera && camera->object().getComponent<engine::ArCameraController>()) {
        engine::Log::warning("TesteZoom: a câmera principal é a câmera AR; sem zoom");
        camera = nullptr;
    } else if (!camera) {
        engine::Log::warning("TesteZoom: a cena não tem câmera principal");
    }
    camera_ = camera;
}

void TesteZoom::update() {
    engine::Camera* camera = camera_.get();
    if (!camera || engine::Input::touchCount() != 2) return;
    const engine::Touch a = engine::Input::touch(0);
    const engine::Touch b = engine::Input::touch(1);
    // Position minus delta is where each finger was before. Fingers 100 apart that are now 120
    // apart give diferenca -20, and at speed 0.5 a field of view of 60 drops to 50.
    const float antes = glm::length((a.position - a.delta) - (b.position - b.delta));
    const float agora = glm::length(a.position - b.position);
    const float diferenca = antes - agora;
    if (camera->orthographic)
        camera->orthographicSize = std::max(camera->orthographicSize + diferenca * orthoZoomSpeed, 0.1f);
    else
        camera->fieldOfView = std::clamp(camera->fieldOfView + diferenca * perspectiveZoomSpeed, 0.1f, 179.9f);
}

} // namespace meadow
