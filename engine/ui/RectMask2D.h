#pragma once
// Clips everything drawn below its object (the object's own graphics too) to its rectangle;
// pointer events outside the rectangle do not reach what it clips. ScrollRect viewports clip
// the same way without one.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {};

} // namespace engine
