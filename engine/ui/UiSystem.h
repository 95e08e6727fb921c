#pragma once
// The UI's part in every world's frame, at the input stage: lay out the canvases for the screen,
// then let this world's event system dispatch the pointer. It is a standard system, so every
// world has one; InputFeed::beginFrame() must have run before World::frame().
//
// It keeps what belongs to its world: the event systems enabled there and the UI snapshot
// that layout, hit testing and drawing share.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/UiSnapshot.h"

namespace engine {

class EventSystem;

class UiSystem : public WorldSystem {
public:
    void input(World& world) override;

    // The world's dispatcher: the most recently enabled event system still active and enabled
    // in one of the world's scenes.
    EventSystem* eventSystem(const World& world);
    // Event systems list themselves as they are enabled and disabled.
    void eventSystemEnabled(EventSystem& events);
    void eventSystemDisabled(const EventSystem& events);

    UiSnapshot& snapshot() { return snapshot_; }

private:
    std::vector<Ref<EventSystem>> eventSystems_;  // in the order they were enabled
    UiSnapshot snapshot_;
};

} // namespace engine
