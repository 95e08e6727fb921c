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

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && !destroyed_ && World::exists()) World::current().componentEnabledChanged(*this);
}

const TypeInfo& Component::type() const { return TypeRegistry::instance().entryFor(typeid(*this)); }

SequenceId Component::startSequence(Sequence sequence) {
    if (!object_ || destroyed_ || !object_->activeInHierarchy()) {
        Log::warning(concat("timed sequence not started: ", type().name, " on \"",
                            object_ ? object_->path() : std::string("?"), "\" is not active"));
        return 0;
    }
    return World::current().sequences().start(*this, std::move(sequence));
}

void Component::stopSequence(SequenceId id) {
    if (World::exists()) World::current().sequences().stop(id);
}

void Component::stopAllSequences() {
    if (World::exists()) World::current().sequences().stopAll(*this);
}

std::size_t Component::runningSequences() const {
    return World::exists() ? World::current().sequences().countFor(*this) : 0;
}

} // namespace engine
