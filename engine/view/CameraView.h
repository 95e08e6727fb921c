#pragma once
// A camera's projection for one screen, worked out once and then used for many points.
//
// Camera space: x to the right, y up, z forward (the distance in front of the camera along
// its view direction). Screen points are pixels with the origin at the bottom-left; their z
// is that forward distance in world units.
#include "engine/core/Math.h"
#include "engine/view/Ray.h"

namespace engine {

struct CameraView {
    Mat4 cameraToWorld{1};  // the camera's position and rotation (its scale plays no part)
    Mat4 worldToCamera{1};
    Rect pixelRect{0, 0, 1, 1};
    bool orthographic = false;
    float fieldOfView = 60;  // vertical, degrees
    float orthographicSize = 5;  // half the view's height in world units
    float nearClip = 0.3f;
    float farClip = 1000;

    static CameraView at(Vec3 position, Quat rotation);

    float aspect() const;
    Vec3 position() const { return Vec3(cameraToWorld[3]); }
    Vec3 forward() const { return glm::normalize(Vec3(cameraToWorld[2])); }
    Vec3 toCamera(Vec3 world) const { return Vec3(worldToCamera * Vec4(world, 1)); }
    // Half the view's height in world units at this forward distance.
    float halfHeightAt(float depth) const;
    // Screen pixels per world unit at this forward distance.
    float pixelsPerUnitAt(float depth) const;

    Vec3 worldToScreenPoint(Vec3 world) const;
    // z of the screen point is the forward distance of the world point wanted.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    // From the near plane through the screen point, away from the camera.
    Ray screenPointToRay(Vec2 screen) const;
};

} // namespace engine
