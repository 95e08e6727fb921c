// Destroys: asked for during the frame, carried out in its deferred work (or at once when a
// scene closes).
#include "engine/core/World.h"

namespace engine {

// The queue holds a shared pointer, so the object outlives the wait. Asking again is harmless:
// markDestroyPending refuses the second request.
void World::destroy(SceneObject& object) {
    if (object.markDestroyPending()) destroyObjects_.push_back(object.shared_from_this());
}

void World::destroy(Component& component) {
    if (component.markDestroyPending()) destroyComponents_.push_back(component.shared_from_this());
}

// Each queue is moved out before its loop, since callbacks may queue more destroys. An object
// queued by a component's onDestroy is still handled in this call; a component queued there waits
// for the next.
bool World::carryOutDestroys() {
    bool worked = false;
    if (!destroyComponents_.empty()) {
        auto list = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& c : list) destroyComponentNow(*c);
        worked = true;
    }
    if (!destroyObjects_.empty()) {
        auto list = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& o : list) destroyNow(*o);
        worked = true;
    }
    return worked;
}

void World::destroyNow(SceneObject& root) {
    if (root.isDestroyed()) return;
    auto keep = root.shared_from_this();
    // Disable the whole tree first, then destroy it, parent first.
    root.forEachInTree([&](SceneObject& o) {
        // Cleared before the callbacks, so a component that tries to enable itself again in
        // onDisable is refused by the lifecycle.
        o.setActiveInHierarchy(false);
        for (auto& c : std::vector(o.components())) lifecycle_.apply(*c, Lifecycle::To::Inactive);
    });
    root.forEachInTree([&](SceneObject& o) {
        for (auto& c : std::vector(o.components())) lifecycle_.apply(*c, Lifecycle::To::Destroyed);
        o.markDestroyed();
    });
    root.detach();
}

void World::destroyComponentNow(Component& c) {
    if (c.isDestroyed()) return;
    // Held because removing it from its object may drop the last other owner.
    auto keep = c.shared_from_this();
    lifecycle_.apply(c, Lifecycle::To::Destroyed);
    if (c.hasObject()) c.object().removeComponent(c);
}

void World::closeScene(Scene& scene) {
    for (auto& root : std::vector(scene.roots())) destroyNow(*root);
    // The scene stays live until its roots are destroyed, so searches made in their callbacks
    // still cover it.
    scene.setLive(false);
    ++scenesClosed_;
}

} // namespace engine
