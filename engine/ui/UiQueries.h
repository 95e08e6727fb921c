#pragma once
// Questions about the UI on screen, for the dispatcher, the physics picking (is a finger on the
// UI?) and the automation driver (where on screen is object X?).
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class SceneObject;

// The topmost UI object at a screen point that takes pointer events: the last-drawn graphic with
// raycastTarget whose shape contains the point, outside no clipping viewport and under no canvas
// group that lets events through. nullptr if none.
SceneObject* uiObjectAt(const World& world, Vec2 screenPoint);
// Whether the pointer is over such a UI object.
bool isPointerOverUi(const World& world);
// The same in the current world.
inline bool isPointerOverUi() { return World::exists() && isPointerOverUi(World::current()); }

// The object's rectangle in screen pixels (for screen canvases world units are screen pixels);
// an object without a UI rectangle gives a zero-sized one at its position.
Rect screenRectOf(const SceneObject& object);
Vec2 screenCenterOf(const SceneObject& object);

} // namespace engine
