#pragma once
// A rectangle that takes part in 2D triggers (Physics2D) and in presses through the camera.
//
// On a UI object the box is the object's UI rectangle (it follows the rectangle's size and
// pivot), moved by `offset`, in the object's space and so scaled and turned with it; set
// `fitRect` false to use `size` there too. On a world object the box is `size` around `offset`
// in local units. 2D physics works in world x/y and ignores z.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Quad2D.h"
#include "engine/view/Ray.h"

namespace engine {

class Rigidbody2D;

class BoxCollider2D : public Component {
public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    bool isTrigger = false;
    bool fitRect = true;

    // The box in the object's own space.
    Rect localBox() const;
    // The box's corners in world x/y.
    Quad2D worldQuad() const;
    bool overlapPoint(Vec2 worldPoint) const;
    // Where the ray meets the box in the object's plane (local z = 0), as a distance along it.
    std::optional<float> raycast(const Ray& ray) const;
    // The body the collider moves with: the nearest Rigidbody2D on its object or above it.
    Rigidbody2D* attachedRigidbody() const;

    // List and unlist the collider with its world's physics.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

} // namespace engine
