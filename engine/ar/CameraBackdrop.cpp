/*
 * Finds the first active AR camera controller in the world and, if it has a picture to show, adds
 * that picture to the draw list as one white-tinted quad.
 */
#include "engine/ar/CameraBackdrop.h"

#include "engine/ar/ArCameraController.h"
#include "engine/core/World.h"

namespace engine {

static const DrawContributorRegistration<CameraBackdrop> registration;

void CameraBackdrop::contribute(World& world, DrawList& list, Vec2 screen) {
    const ArCameraController* controller = nullptr;
    world.forEachObject(false, [&](SceneObject& o) {
        // The test on controller keeps the first match, since this inner loop runs on after a hit.
        for (const ArCameraController* c : o.getComponents<ArCameraController>())
            if (c->isActiveAndEnabled() && !controller) controller = c;
        return controller == nullptr;
    });
    if (!controller || !controller->hasPicture()) return;
    const float s = controller->pictureScale(screen);
    if (s <= 0) return;
    const Vec2 topLeft = controller->pictureTopLeft(screen);
    const auto& picture = controller->picture();
    const float w = picture->width() * s, h = picture->height() * s;
    // Bottom-left, top-left, top-right, bottom-right; y grows upwards, so the bottom is topLeft.y
    // - h.
    const Vec2 corners[4] = {{topLeft.x, topLeft.y - h}, topLeft, {topLeft.x + w, topLeft.y}, {topLeft.x + w, topLeft.y - h}};
    list.addQuad(picture, corners, colors::white);
}

} // namespace engine
