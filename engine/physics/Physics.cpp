/*
 * Finds the nearest box along a ray by testing the world's BoxColliders one after another, so the
 * cost grows with their number; the overload without a world searches the current one.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, int layerMask) {
    return raycast(World::current(), ray, maxDistance, layerMask);
}

std::optional<RaycastHit> Physics::raycast(const World& world, const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> best;
    for (BoxCollider* c : world.findObjectsOfType<BoxCollider>()) {
        if (!c->isActiveAndEnabled() || !LayerMask::contains(layerMask, c->object().layer())) continue;
        const auto hit = c->raycast(ray, maxDistance);
        // Using >= keeps the earlier collider on a tie.
        if (!hit || (best && hit->distance >= best->distance)) continue;
        best = RaycastHit{c, &c->object(), hit->point, hit->normal, hit->distance};
    }
    return best;
}

} // namespace engine
