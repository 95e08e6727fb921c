#include "engine/ui/UiSystem.h"

#include "engine/ui/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLayout.h"

namespace engine {

static const WorldSystemRegistration<UiSystem> registration;

void UiSystem::input(World& world) {
    layoutUi(world, Input::screenSize());
    if (EventSystem* events = EventSystem::current()) World::guarded(*events, "process", [&] { events->process(world); });
}

} // namespace engine
