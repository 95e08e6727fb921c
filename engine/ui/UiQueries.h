#pragma once
// Questions about the UI on screen, for the dispatcher, the physics picking (is a finger on the
// UI?) and the automation driver (where on screen is object X?).
#include "engine/core/Math.h"

namespace engine {

class SceneObject;
class World;

// The topmost UI object at a screen point that takes pointer events: the last-drawn graphic with
// raycastTarget whose shape contains the point, outside no clipping viewport and under no canvas
// group that lets events through. nullptr if none.
SceneObject* uiObjectAt(const World& world, Vec2 screenPoint);
// Whether the pointer is over such a UI object (in the current world).
bool isPointerOverUi();

// The object's rectangle in screen pixels (for screen canvases world units are screen pixels);
// an object without a UI rectangle gives a zero-sized one at its position.
Rect screenRectOf(const SceneObject& object);
Vec2 screenCenterOf(const SceneObject& object);

} // namespace engine
