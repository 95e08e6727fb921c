#pragma once
// 3D physics of a world: moves bodies that are not kinematic and reports BoxCollider trigger
// contacts at fixed steps. Every world carries one (a standard world system).
//
// Trigger rule: two enabled BoxCollider on active objects make a pair when their boxes overlap
// (touching counts), at least one is a trigger, at least one belongs to an enabled Rigidbody
// (on its object or above it; kinematic or not), and they do not belong to the same body.
// Reports go to TriggerHandler components, in the order and with the lifetime rules of the 2D
// ones (Physics2D.h): exits, then enters, then stays; a pair ends at the next fixed step when
// the boxes part or a side is disabled or deactivated, and at once, heard by the other side,
// when a side is destroyed; closing a scene ends its pairs silently.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TriggerHandler.h"
#include "engine/physics/TriggerPairs.h"

namespace engine {

class Physics3D : public WorldSystem {
public:
    Physics3D();

    Vec3 gravity{0, -9.81f, 0};

    void fixedStep(World& world) override;

    bool isTouching(const BoxCollider& a, const BoxCollider& b) const { return pairs_.contains(a, b); }
    std::size_t pairCount() const { return pairs_.size(); }

    // Called by a collider while its destroy is carried out.
    void colliderDestroyed(BoxCollider& collider);

private:
    TriggerPairs<BoxCollider, TriggerHandler> pairs_;
};

} // namespace engine
