/*
 * Connects a component to the world of its scene, reached through its owning object on each call
 * rather than stored. Without an object there is no world, so changing the enabled flag only
 * records it.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

SceneObject& Component::object() const {
    if (!object_) throw MissingReference("component is not attached to an object");
    return *object_;
}

World* Component::world() const { return object_ ? object_->world() : nullptr; }

// The flag is stored before the world is told, because the lifecycle reads enabled() when it
// decides whether onEnable may run.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (isDestroyed()) return;
    if (World* w = world()) w->componentEnabledChanged(*this);
}

const TypeInfo& Component::type() const { return TypeRegistry::instance().entryFor(typeid(*this)); }

SequenceId Component::startSequence(Sequence sequence) {
    World* w = world();
    // A world implies an object, so object_ can be dereferenced here. The enabled flag is not
    // tested: a disabled component on an active object may still start a sequence.
    if (!w || isDestroyed() || !object_->activeInHierarchy()) {
        Log::warning(concat("timed sequence not started: ", type().name, " on \"",
                            object_ ? object_->path() : std::string("?"), "\" is not active"));
        return 0;
    }
    return w->sequences().start(*this, std::move(sequence));
}

// A component outside every world has no sequences to stop or count.
void Component::stopSequence(SequenceId id) {
    if (World* w = world()) w->sequences().stop(id);
}

void Component::stopAllSequences() {
    if (World* w = world()) w->sequences().stopAll(*this);
}

std::size_t Component::runningSequences() const {
    const World* w = world();
    return w ? w->sequences().countFor(*this) : 0;
}

} // namespace engine
