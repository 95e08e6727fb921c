#pragma once
// A box in world space after rotation, scale and shear: a centre and three half-edge vectors.
// Two boxes overlap when no separating axis (the face normals of either, or the cross products
// of their edges) keeps them apart; touching counts as overlap.
#include "engine/core/Math.h"

namespace engine {

struct OrientedBox {
    Vec3 center{0, 0, 0};
    Vec3 halfEdges[3] = {{0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, 0.5f}};

    bool overlaps(const OrientedBox& other) const;
    bool contains(Vec3 point) const;
};

} // namespace engine
