#include "engine/ui/UiSystem.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

static const WorldSystemRegistration<UiSystem> registration;

void UiSystem::input(World& world) {
    snapshot_.refresh(world);
    snapshot_.layout(world, Input::screenSize());
    if (EventSystem* events = EventSystem::current()) World::guarded(*events, "process", [&] { events->process(world); });
}

} // namespace engine
