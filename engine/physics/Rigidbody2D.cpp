/*
 * Advances a dynamic 2D body by one fixed step and keeps the world's physics list in step with
 * enabling. Gravity changes the velocity first, frozen axes are then cleared, and what is left
 * moves and turns the object.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Reflection.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsNotice.h"

namespace engine {

static const Registration<Rigidbody2D> registration("Rigidbody2D", [](TypeBuilder<Rigidbody2D>& t) {
    t.field("bodyType", &Rigidbody2D::bodyType)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("constraints", &Rigidbody2D::constraints)
        .field("simulated", &Rigidbody2D::simulated)
        .field("velocity", &Rigidbody2D::velocity)
        .field("angularVelocity", &Rigidbody2D::angularVelocity);
});

void Rigidbody2D::integrate(float dt, Vec2 gravity) {
    if (bodyType != RigidbodyType2D::Dynamic || !isSimulating()) return;
    // Comes before the freezes, so speed that gravity adds to a frozen axis is wiped in the same
    // step.
    velocity += gravity * gravityScale * dt;
    // A frozen axis keeps its place and carries no speed.
    if (isFrozen(RigidbodyConstraints2D::FreezePositionX)) velocity.x = 0;
    if (isFrozen(RigidbodyConstraints2D::FreezePositionY)) velocity.y = 0;
    if (isFrozen(RigidbodyConstraints2D::FreezeRotation)) angularVelocity = 0;

    SceneObject& o = object();
    if (velocity.x != 0 || velocity.y != 0) {
        const Vec3 p = o.position();
        o.setPosition({p.x + velocity.x * dt, p.y + velocity.y * dt, p.z});
    }
    if (angularVelocity != 0) {
        // At 90 degrees per second and dt 0.02 this is 1.8 degrees; multiplying on the left keeps
        // a tilted object from turning about its own z.
        const Quat turn = glm::angleAxis(glm::radians(angularVelocity * dt), Vec3(0, 0, 1));
        o.setRotation(turn * o.rotation());
    }
}

void Rigidbody2D::onEnable() { tellPhysics(*this, &Physics2D::bodyEnabled); }

void Rigidbody2D::onDisable() { tellPhysics(*this, &Physics2D::bodyDisabled); }

} // namespace engine
