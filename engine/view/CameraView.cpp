/*
 * Converts points between world space, camera space and screen pixels for one fixed projection.
 * Both directions rest on halfHeightAt, which hides the difference between orthographic and
 * perspective, so they undo each other at the same nonzero depth. at() sets only the matrices; the
 * other fields keep their defaults until the caller fills them in.
 */
#include "engine/view/CameraView.h"

#include <cmath>

namespace engine {

CameraView CameraView::at(Vec3 position, Quat rotation) {
    CameraView v;
    v.cameraToWorld = glm::translate(Mat4(1), position) * glm::mat4_cast(glm::normalize(rotation));
    v.worldToCamera = glm::inverse(v.cameraToWorld);
    return v;
}

float CameraView::aspect() const { return pixelRect.height > 0 ? pixelRect.width / pixelRect.height : 1.0f; }

float CameraView::halfHeightAt(float depth) const {
    if (orthographic) return orthographicSize;
    // At 60 degrees and depth 10 this is 10 * tan(30°), about 5.77.
    return depth * std::tan(glm::radians(fieldOfView) * 0.5f);
}

float CameraView::pixelsPerUnitAt(float depth) const {
    const float half = halfHeightAt(depth);
    // A depth behind the camera makes half negative in perspective; abs keeps the pixel scale
    // positive.
    return half != 0 ? pixelRect.height / (2 * std::abs(half)) : 0;
}

Vec3 CameraView::worldToScreenPoint(Vec3 world) const {
    const Vec3 c = toCamera(world);
    float half = halfHeightAt(c.z);
    if (half == 0) half = 1e-6f;  // a point in the camera's own plane has no place on screen
    const Vec2 ndc{c.x / (half * aspect()), c.y / half};
    return {pixelRect.x + (ndc.x + 1) * 0.5f * pixelRect.width, pixelRect.y + (ndc.y + 1) * 0.5f * pixelRect.height, c.z};
}

Vec3 CameraView::screenToWorldPoint(Vec3 screen) const {
    // An empty rect divides by 1 instead of 0.
    const float w = pixelRect.width > 0 ? pixelRect.width : 1;
    const float h = pixelRect.height > 0 ? pixelRect.height : 1;
    const Vec2 ndc{(screen.x - pixelRect.x) / w * 2 - 1, (screen.y - pixelRect.y) / h * 2 - 1};
    const float half = halfHeightAt(screen.z);
    const Vec3 c{ndc.x * half * aspect(), ndc.y * half, screen.z};
    return Vec3(cameraToWorld * Vec4(c, 1));
}

Ray CameraView::screenPointToRay(Vec2 screen) const {
    const Vec3 start = screenToWorldPoint({screen.x, screen.y, nearClip});
    if (orthographic) return Ray(start, forward());
    // Perspective rays fan out from the camera's position, while orthographic ones all run along
    // forward().
    return Ray(start, start - position());
}

} // namespace engine
