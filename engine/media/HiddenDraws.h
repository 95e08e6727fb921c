#pragma once
// Drops the commands of a frame that a later opaque quad over the whole screen hides (a loading
// screen over a lesson): they would be drawn only to be painted over. What the screen shows is
// the same pixel for pixel.
#include "engine/media/DrawList.h"

namespace engine {

// Removes every command before the last one that covers the screen opaquely. The number removed.
std::size_t dropHiddenDraws(DrawList& list, Vec2 screenSize);

} // namespace engine
