#include "engine/physics/Rigidbody.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Physics3D.h"

namespace engine {

static const Registration<Rigidbody> registration("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
    t.field("isKinematic", &Rigidbody::isKinematic)
        .field("useGravity", &Rigidbody::useGravity)
        .field("velocity", &Rigidbody::velocity);
});

void Rigidbody::integrate(float dt, Vec3 gravity) {
    if (isKinematic || !isActiveAndEnabled()) return;
    if (useGravity) velocity += gravity * dt;
    if (velocity != Vec3(0)) object().setPosition(object().position() + velocity * dt);
}

void Rigidbody::onEnable() {
    if (!World::exists()) return;
    if (auto* physics = World::current().system<Physics3D>()) physics->bodyEnabled(*this);
}

void Rigidbody::onDisable() {
    if (!World::exists()) return;
    if (auto* physics = World::current().system<Physics3D>()) physics->bodyDisabled(*this);
}

} // namespace engine
