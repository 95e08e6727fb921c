#pragma once
// The UI's part in every world's frame, at the input stage: lay out the canvases for the screen,
// then let the current event system dispatch the pointer. It is a standard system, so every
// world has one; InputFeed::beginFrame() must have run before World::frame().
//
// It keeps the UI snapshot of its world that layout, hit testing and drawing share.
#include "engine/core/World.h"
#include "engine/ui/UiSnapshot.h"

namespace engine {

class UiSystem : public WorldSystem {
public:
    void input(World& world) override;

    UiSnapshot& snapshot() { return snapshot_; }

private:
    UiSnapshot snapshot_;
};

} // namespace engine
