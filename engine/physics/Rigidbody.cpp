/*
 * Moves a 3D body one fixed step at a time and keeps its entry in its world's physics list in step
 * with enabling.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Physics3D.h"
#include "engine/physics/PhysicsNotice.h"

namespace engine {

static const Registration<Rigidbody> registration("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
    t.field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("velocity", &Rigidbody::velocity);
});

void Rigidbody::integrate(float dt, Vec3 gravity) {
    if (isKinematic || !isActiveAndEnabled()) return;
    // Velocity changes before position, so from rest with gravity -9.81 and dt 0.1 the body
    // already moves -0.0981.
    if (useGravity) velocity += gravity * dt;
    if (velocity != Vec3(0)) object().setPosition(object().position() + velocity * dt);
}

void Rigidbody::onEnable() { tellPhysics(*this, &Physics3D::bodyEnabled); }

void Rigidbody::onDisable() { tellPhysics(*this, &Physics3D::bodyDisabled); }

} // namespace engine
