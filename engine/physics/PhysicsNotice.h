#pragma once
// How colliders and bodies tell their own world's physics that they became enabled on an active
// object, stopped, or were destroyed: through their scene's world, so a component of one world
// never lands in another's lists. Nothing to tell outside every world, or without that system.
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {

template <typename Physics, typename T>
void tellPhysics(T& component, void (Physics::*notice)(T&)) {
    World* world = component.world();
    if (!world) return;
    if (auto* physics = world->system<Physics>()) (physics->*notice)(component);
}

} // namespace engine
