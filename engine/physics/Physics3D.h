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
//
// As in 2D, enabled colliders and bodies list themselves here, and a fixed step reads the lists.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/EnabledComponents.h"
#include "engine/physics/Rigidbody.h"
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

    // Called by colliders and bodies as they become enabled on an active object, and stop.
    void colliderEnabled(BoxCollider& collider) { colliders_.add(collider); }
    void colliderDisabled(BoxCollider& collider) { colliders_.remove(collider); }
    void bodyEnabled(Rigidbody& body) { bodies_.add(body); }
    void bodyDisabled(Rigidbody& body) { bodies_.remove(body); }
    std::size_t listedColliders() const { return colliders_.size(); }
    std::size_t listedBodies() const { return bodies_.size(); }

private:
    TriggerPairs<BoxCollider, TriggerHandler> pairs_;
    EnabledComponents<BoxCollider> colliders_;
    EnabledComponents<Rigidbody> bodies_;
};

} // namespace engine
