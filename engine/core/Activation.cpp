// Objects and components entering and leaving the active tree: the world walks the tree in the
// order Component.h promises, and Lifecycle moves each component.
#include "engine/core/World.h"

namespace engine {

void World::refreshActivation(SceneObject& o) {
    const bool should = o.shouldBeActiveInHierarchy();
    if (should == o.activeInHierarchy()) return;
    auto keep = o.shared_from_this();
    o.setActiveInHierarchy(should);
    const auto components = o.components();
    for (auto& c : components) {
        if (c->isDestroyed() || !c->belongsTo(o)) continue;
        if (should) {
            // A callback above may have deactivated the object again.
            if (!o.activeInHierarchy()) break;
            lifecycle_.apply(*c, Lifecycle::To::Awake);
            lifecycle_.apply(*c, Lifecycle::To::Enabled);
        } else {
            lifecycle_.apply(*c, Lifecycle::To::Inactive);
        }
    }
    const auto children = o.children();
    for (auto& child : children)
        if (child->parent() == &o) refreshActivation(*child);
}

void World::componentAdded(Component& c) {
    if (!c.hasObject() || !c.object().activeInHierarchy()) return;
    auto keep = c.shared_from_this();
    lifecycle_.apply(c, Lifecycle::To::Awake);
    lifecycle_.apply(c, Lifecycle::To::Enabled);
}

void World::componentEnabledChanged(Component& c) {
    if (!c.hasObject() || !c.object().activeInHierarchy()) return;
    auto keep = c.shared_from_this();
    lifecycle_.apply(c, c.enabled() ? Lifecycle::To::Enabled : Lifecycle::To::Disabled);
}

} // namespace engine
