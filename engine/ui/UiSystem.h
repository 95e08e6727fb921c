#pragma once
// The UI's part in every world's frame, at the input stage: lay out the canvases for the screen,
// then let the current event system dispatch the pointer. It is a standard system, so every
// world has one; InputFeed::beginFrame() must have run before World::frame().
#include "engine/core/World.h"

namespace engine {

class UiSystem : public WorldSystem {
public:
    void input(World& world) override;
};

} // namespace engine
