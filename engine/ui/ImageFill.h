#pragma once
// The part of a rectangle a filled image shows, as a polygon drawn as a fan from its first point
// in 0..1 coordinates of the rectangle, origin bottom-left.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// origin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom, 1 right,
// 2 top, 3 left. amount is clamped to 0..1; an empty result draws nothing.
std::vector<Vec2> fillPolygon(FillMethod method, int origin, bool clockwise, float amount);

} // namespace engine
