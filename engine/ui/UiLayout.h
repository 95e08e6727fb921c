#pragma once
// Lays out the UI of the open scenes for a screen size: each root canvas covers the screen, then
// each tree, parent first, fits its content-sized objects and places its grids' children.
// The UI system runs it at the start of every frame (before hit testing) and the UI renderer
// again before drawing.
#include "engine/core/Math.h"

namespace engine {

class World;

void layoutUi(World& world, Vec2 screenSize);

} // namespace engine
