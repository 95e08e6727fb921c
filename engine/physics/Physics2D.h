#pragma once
// 2D physics of a world: moves dynamic bodies and reports trigger contacts, at fixed steps only.
// Every world carries one (a standard world system); reach it with world.system<Physics2D>().
//
// Trigger rule: two enabled BoxCollider2D on active objects make a pair when their boxes
// overlap (touching counts), at least one of them is a trigger, at least one belongs to a
// moving body (a simulated dynamic or kinematic Rigidbody2D on its object or above it), and
// they do not belong to the same body. Colliders of a body that is not simulated take no part.
//
// Reports, each fixed step after the bodies moved: first the pairs that ended (exit), then the
// new ones (enter), then the lasting ones (stay), each in tree order. Each report goes to the
// TriggerHandler2D components of both colliders' objects that are active and enabled, with the
// other collider as the argument. A pair ends at the next fixed step when the boxes part, when
// a collider is disabled or its body stops being simulated, or when its object is deactivated;
// handlers that went inactive with it hear nothing. When a collider is destroyed (world.destroy
// of it or of an object above it) its pairs end as the destroy is carried out, while it can
// still be named: the other side hears the exit then, a destroyed object never (when only the
// collider goes, the handlers on its object hear it too). Closing a scene (or the world) ends
// its pairs without reports.
//
// The world's enabled colliders and bodies list themselves here (onEnable, onDisable), so a
// fixed step costs what the physics objects cost, not what the whole world holds. (So a
// Physics2D added to a world later, not at its start, sees only what is enabled after it.)
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EnabledComponents.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerHandler2D.h"
#include "engine/physics/TriggerPairs.h"

namespace engine {

class Physics2D : public WorldSystem {
public:
    Physics2D();

    // World units per second squared, scaled per body by gravityScale.
    Vec2 gravity{0, -9.81f};

    void fixedStep(World& world) override;

    // True while the two make a reported pair (as of the last fixed step).
    bool isTouching(const BoxCollider2D& a, const BoxCollider2D& b) const { return pairs_.contains(a, b); }
    std::size_t pairCount() const { return pairs_.size(); }

    // Called by a collider while its destroy is carried out.
    void colliderDestroyed(BoxCollider2D& collider);

    // Called by colliders and bodies as they become enabled on an active object, and stop.
    void colliderEnabled(BoxCollider2D& collider) { colliders_.add(collider); }
    void colliderDisabled(BoxCollider2D& collider) { colliders_.remove(collider); }
    void bodyEnabled(Rigidbody2D& body) { bodies_.add(body); }
    void bodyDisabled(Rigidbody2D& body) { bodies_.remove(body); }
    std::size_t listedColliders() const { return colliders_.size(); }
    std::size_t listedBodies() const { return bodies_.size(); }

private:
    void updateTriggers(World& world);

    TriggerPairs<BoxCollider2D, TriggerHandler2D> pairs_;
    EnabledComponents<BoxCollider2D> colliders_;
    EnabledComponents<Rigidbody2D> bodies_;
};

} // namespace engine
