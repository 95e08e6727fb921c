#pragma once
// A convex four-cornered shape in the x/y plane: a box after rotation, scale and shear.
// Two quads overlap when no edge normal of either separates them; touching counts as overlap.
#include "engine/core/Math.h"

namespace engine {

struct Quad2D {
    Vec2 corners[4];  // in order around the shape, either winding

    Rect bounds() const;
    bool contains(Vec2 point) const;
    bool overlaps(const Quad2D& other) const;
};

} // namespace engine
