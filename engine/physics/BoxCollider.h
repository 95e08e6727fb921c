#pragma once
// A box for 3D ray picks (Physics::raycast), presses through the camera and 3D triggers
// (Physics3D): `size` around `center` in the object's local units, so it turns and scales with
// the object.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/OrientedBox.h"
#include "engine/view/Ray.h"

namespace engine {

class BoxCollider : public Component {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    struct Hit {
        float distance;
        Vec3 point;
        Vec3 normal;  // world space, unit length, facing the ray
    };
    // Where the ray enters the box. A ray that starts inside the box does not hit it.
    std::optional<Hit> raycast(const Ray& ray, float maxDistance) const;
    // The box in world space.
    OrientedBox worldBox() const;

    // List and unlist the collider with its world's physics.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

} // namespace engine
