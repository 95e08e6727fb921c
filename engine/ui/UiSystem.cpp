#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

static const WorldSystemRegistration<UiSystem> registration;

void UiSystem::input(World& world) {
    snapshot_.refresh(world);
    snapshot_.layout(world, Input::screenSize());
    if (EventSystem* events = eventSystem(world)) World::guarded(*events, "process", [&] { events->process(world); });
}

namespace {

// Components list themselves with the current world, which need not be theirs when several
// worlds are alive; a world takes only dispatchers in its own scenes.
bool inWorld(const SceneObject& object, const World& world) {
    for (const auto& scene : world.scenes())
        if (scene.get() == object.scene()) return true;
    return false;
}

} // namespace

EventSystem* UiSystem::eventSystem(const World& world) {
    std::erase_if(eventSystems_, [](const Ref<EventSystem>& r) { return !r; });
    for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
        if (EventSystem* e = it->get(); e && e->isActiveAndEnabled() && inWorld(e->object(), world)) return e;
    return nullptr;
}

void UiSystem::eventSystemEnabled(EventSystem& events) {
    std::erase_if(eventSystems_, [&](const Ref<EventSystem>& r) { return !r || r.get() == &events; });
    eventSystems_.push_back(Ref<EventSystem>(events));
}

void UiSystem::eventSystemDisabled(const EventSystem& events) {
    std::erase_if(eventSystems_, [&](const Ref<EventSystem>& r) { return !r || r.get() == &events; });
}

} // namespace engine
