#pragma once
// 3D ray picking against the BoxCollider components of the open scenes.
#include <limits>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/view/Ray.h"

namespace engine {

class BoxCollider;
class World;

struct RaycastHit {
    Ref<BoxCollider> collider;
    ObjectRef object;  // the collider's object
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest box the ray enters within maxDistance, among enabled colliders on active
    // objects whose layer is in the mask (by default all but "Ignore Raycast"). Triggers are
    // hit too. On equal distances the first in tree order wins.
    static std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = Infinity,
                                             int layerMask = LayerMask::DefaultRaycastLayers);
    static std::optional<RaycastHit> raycast(const World& world, const Ray& ray, float maxDistance = Infinity,
                                             int layerMask = LayerMask::DefaultRaycastLayers);
};

} // namespace engine
